// The run-time binding to the link library, and the holding-register write
// rule on top of it.
#include "core/controller_link.h"
#include "core/state.h"
#include "core/write_holding.h"
#include "fake_link.h"
#include "loud_link.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// Collects what is written to standard error while it lives.
class CapturedErrors {
public:
    // The initializer swaps std::cerr's buffer for the string stream's and keeps the old one in
    // before_, which the destructor puts back. This works because text_ is declared first, so it
    // is already constructed when its rdbuf() is taken.
    CapturedErrors() : before_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(before_); }
    std::string text() const { return text_.str(); }
    int lines() const
    {
        const std::string t = text_.str();
        // Only newline characters are counted, so a report must end with '\n' to count as a line.
        return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    }

private:
    std::ostringstream text_;
    std::streambuf* before_;
};

bool isLoaded(const char* path)
{
    // With RTLD_NOLOAD, dlopen succeeds only for a library already in the process and never loads
    // one. A success raises the library's reference count, so the handle is closed at once.
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(LinkLibrary, OpensTheLibraryAtTheFirstCallAndBindsEachOperationByName)
{
    CapturedErrors errors;
    // If an earlier test had already loaded the stub, the lazy-load checks below would prove
    // nothing.
    ASSERT_FALSE(isLoaded(LINKRA_STUB_PATH));
    {
        LinkLibrary library(LINKRA_STUB_PATH);
        // Constructing the object does not load the library; the first operation does.
        EXPECT_FALSE(isLoaded(LINKRA_STUB_PATH));
        int32_t values[4] = {};
        EXPECT_EQ(library.Get_4X_DX(1, 2, 300, 4, values), 12300);
        EXPECT_TRUE(isLoaded(LINKRA_STUB_PATH));
        EXPECT_EQ(values[3], 12303);
        // 55536 is -10000 + 65536, the 16-bit two's-complement form of -10000, which the stub
        // hands back unsigned.
        EXPECT_EQ(library.Set_4X_D1(1, 2, 3, -10000), 55536);
        EXPECT_EQ(library.OpenPort_Modbus(1, 2, 2), 0);
    }
    // When every operation binds, nothing is reported.
    EXPECT_EQ(errors.text(), "");
}

TEST(LinkLibrary, AMissingOperationIsReportedOnceAndFailsAsOnAClosedPort)
{
    CapturedErrors errors;
    LinkLibrary library(LINKRA_STUB_PATH);
    // The stub lacks this operation, so the call fails like a closed port. The second call checks
    // that the failure is reported only once.
    EXPECT_EQ(library.Rst_0X_Bit1(1, 1, 1), LINKRA_COMM_FAIL);
    EXPECT_EQ(library.Rst_0X_Bit1(1, 1, 1), LINKRA_COMM_FAIL);
    EXPECT_EQ(errors.lines(), 1);
    EXPECT_NE(errors.text().find("Rst_0X_Bit1"), std::string::npos);

    int32_t values[10];
    std::fill(std::begin(values), std::end(values), 7);
    // A missing counted read fills only the first count elements with the failure value. It also
    // adds its own report line, one per missing operation.
    EXPECT_EQ(library.Get_3X_DX(1, 1, 1, 8, values), LINKRA_COMM_FAIL);
    EXPECT_EQ(values[7], LINKRA_COMM_FAIL);
    EXPECT_EQ(values[8], 7); // beyond the count: untouched
    EXPECT_EQ(errors.lines(), 2);
    // A failed lookup of one operation leaves the bindings of the others working.
    EXPECT_EQ(library.Get_4X_DX(1, 1, 1, 2, values), 11001); // the others still work
}

TEST(LinkLibrary, ALibraryThatCannotBeLoadedIsReportedOnceAndEveryCallFails)
{
    // An absolute path, a bare name left to the loader's search and a relative path must each fail
    // to load here.
    for (const char* path : {"/nonexistent/liblinkra.so", "liblinkra.so", "./liblinkra.so"}) {
        SCOPED_TRACE(path);
        CapturedErrors errors;
        LinkLibrary library(path);
        int32_t values[3] = {1, 2, 3};
        int32_t bytes[2] = {5, 5};
        EXPECT_EQ(library.OpenPort_Modbus(1, 2, 2), LINKRA_COMM_FAIL);
        EXPECT_EQ(library.ClosePort_Modbus(1), LINKRA_COMM_FAIL);
        EXPECT_EQ(library.Get_4X_DX(1, 1, 1, 2, values), LINKRA_COMM_FAIL);
        EXPECT_EQ(values[1], LINKRA_COMM_FAIL);
        EXPECT_EQ(values[2], 3);
        // A count of 0 is refused and writes nothing.
        EXPECT_EQ(library.Get_3X_DX(1, 1, 1, 0, values), LINKRA_COMM_FAIL); // refused count
        EXPECT_EQ(library.Get_1X_B16(1, 1, 1, bytes), LINKRA_COMM_FAIL);
        // A 16-bit read fills exactly two elements on failure.
        EXPECT_EQ(bytes[0], LINKRA_COMM_FAIL);
        EXPECT_EQ(bytes[1], LINKRA_COMM_FAIL);
        EXPECT_EQ(library.Get_0X_B16(1, 1, 1, bytes), LINKRA_COMM_FAIL);
        EXPECT_EQ(library.Set_4X_D1(1, 1, 1, 1), LINKRA_COMM_FAIL);
        EXPECT_EQ(library.Set_0X_Bit1(1, 1, 1), LINKRA_COMM_FAIL);
        EXPECT_EQ(library.Rst_0X_Bit1(1, 1, 1), LINKRA_COMM_FAIL);
        // However many calls fail, the load failure is reported once.
        EXPECT_EQ(errors.lines(), 1);
        EXPECT_NE(errors.text().find("every link operation fails"), std::string::npos);
    }
}

TEST(LinkLibrary, TheProgramsLibraryLiesInItsOwnDirectory)
{
    // readlink does not terminate the text, so the zeroed buffer and the size minus one keep a
    // terminating zero.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(LinkLibrary::besideProgram(),
              std::filesystem::path(exe).parent_path() / "liblinkra.so");
    // controllerLink() gives the library by default and a live FakeLink while it exists, then the
    // library again once the fake is destroyed.
    EXPECT_NE(dynamic_cast<LinkLibrary*>(&controllerLink()), nullptr);
    {
        FakeLink fake;
        EXPECT_EQ(&controllerLink(), &fake);
    }
    EXPECT_NE(dynamic_cast<LinkLibrary*>(&controllerLink()), nullptr);
}

TEST(ControllerLink, TheEndsOfACallWithoutAReplyFillWhatTheCallCovers)
{
    int32_t values[66];
    std::fill(std::begin(values), std::end(values), 7);
    int32_t bytes[3] = {5, 5, 5};
    EXPECT_EQ(noReply(1, 2, 2), -8888);
    EXPECT_EQ(noCountedReply(1, 1, 1, 64, values), -8888);
    EXPECT_EQ(values[0], -8888);
    EXPECT_EQ(values[63], -8888);
    EXPECT_EQ(values[64], 7);                                   // beyond the count: untouched
    // A count of 64 is accepted, and 65 and 0 are refused without writing.
    EXPECT_EQ(noCountedReply(1, 1, 1, 65, values + 65), -8888); // refused count
    EXPECT_EQ(values[65], 7);
    EXPECT_EQ(noCountedReply(1, 1, 1, 0, values + 65), -8888);
    EXPECT_EQ(values[65], 7);
    EXPECT_EQ(noBitReply(1, 1, 1, bytes), -8888);
    EXPECT_EQ(bytes[0], -8888);
    EXPECT_EQ(bytes[1], -8888);
    EXPECT_EQ(bytes[2], 5);
}

TEST(ControllerLinkDeathTest, AFakeEndsTheProgramOnAnOperationItDoesNotImplement)
{
    // The threadsafe style re-executes the test binary for each death statement, which death tests
    // need when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Any LoudLink operation that is not overridden ends the program with "does not implement" and
    // the operation's name.
    struct OnlyReads : LoudLink {
        int32_t Get_4X_DX(int32_t, int32_t, int32_t, int32_t, int32_t*) override { return 0; }
    } link;
    int32_t values[1] = {};
    EXPECT_EQ(link.Get_4X_DX(1, 1, 1, 1, values), 0);
    EXPECT_DEATH(link.Set_4X_D1(1, 1, 3, 255), "does not implement Set_4X_D1");
    EXPECT_DEATH(link.Get_0X_B16(1, 1, 1, values), "does not implement Get_0X_B16");
}

TEST(WriteHolding, RepeatsTheWriteOnceWhenTheFirstGetsNoReply)
{
    const struct {
        const char* what;
        std::deque<int32_t> results;
        size_t writes;
    } cases[] = {
        {"echo", {255}, 1},
        {"no reply, then echo", {LINKRA_COMM_FAIL, 255}, 2},
        {"no reply twice: silent", {LINKRA_COMM_FAIL, LINKRA_COMM_FAIL}, 2},
        {"an echo of a negative value", {55536}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh process state, since WriteHolding takes its port and slave
        // from PortNo and SlaveAddr.
        resetProcessState();
        PortNo = 3;
        SlaveAddr = 7;
        FakeLink link;
        link.setResults = c.results;
        // The fake returns the queued results in order. A first result of LINKRA_COMM_FAIL causes
        // exactly one more write. An echoed 55536 counts as a reply.
        WriteHolding(3, 255);
        const FakeLink::Call write{"Set_4X_D1", 3, 7, 3, 255};
        EXPECT_EQ(link.calls, std::vector<FakeLink::Call>(c.writes, write));
    }
    // This stops port 3 and slave 7 from reaching later tests.
    resetProcessState();
}

} // namespace
