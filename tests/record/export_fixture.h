#pragma once
// vextral-export run on the recorder fixture's database, which it finds as
// the station does (VEXTRAL_DRIVES points at the fixture's drive folder), in
// the time zone of a station in Berlin: +01:00 in winter, +02:00 in summer,
// the clocks going on at 02:00 on 31 March 2024 and back at 03:00 on 27
// October 2024.
#include "program_run.h"
#include "recorder_fixture.h"

#include <cstdlib>
#include <optional>
#include <sstream>

class ExportTest : public RecorderTest {
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        if (const char* zone = std::getenv("TZ")) oldZone_ = zone;
        setenv("TZ", "Europe/Berlin", 1);
    }
    void TearDown() override
    {
        if (oldZone_)
            setenv("TZ", oldZone_->c_str(), 1);
        else
            unsetenv("TZ");
        RecorderTest::TearDown();
    }

    static ProgramRun exportRecords(const std::vector<std::string>& args = {})
    {
        return runProgram(VEXTRAL_EXPORT_PATH, args);
    }

    // The lines of a CSV text, each without its CR LF.
    static std::vector<std::string> lines(const std::string& csv)
    {
        std::vector<std::string> out;
        for (size_t at = 0; at < csv.size();) {
            const size_t end = csv.find("\r\n", at);
            out.push_back(csv.substr(at, end - at));
            if (end == std::string::npos) break;
            at = end + 2;
        }
        return out;
    }

    // Sets the eight values that the recorder's next record takes, as a poll
    // that read them does.
    static void setValues(std::array<float, 8> values)
    {
        std::copy(values.begin(), values.end(), PVarr.begin());
        ProcessValuesRead = true;
    }
    // As a poll that got no reply: the next record holds no values.
    static void loseValues() { ProcessValuesRead = false; }

    static constexpr const char* kHeader = "时间,PV值,输出OP,SV值,PV1值,PV2值,SV1值,SV2值,报警1";

private:
    std::optional<std::string> oldZone_;
};
