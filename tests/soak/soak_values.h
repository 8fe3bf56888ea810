// Whether what the station shows and records belongs to the block it was read
// from. The simulator moves, so each block is judged by what tells it apart
// from the blocks it could be taken for: a block that never changes in the
// run by all of it, the others by the elements that never change in them and
// by an element that repeats another one of the same reply. A block that
// failed (the failure value in an element it keeps raw) is not judged.
#pragma once

#include <string>
#include <vector>

class BlockJudge {
public:
    // Takes the values of a clean line, once: false (nothing taken) while a
    // block holds the failure value.
    bool takeClean();
    bool hasClean() const { return !clean_.empty(); }

    // The poll image as the windows show it now; `at` tells when, for the
    // first value out of place.
    void judgeShown(const std::string& at);
    // A one-second record: its eight values in the order of the columns
    // (NaN for NULL, which a failed read may be stored as).
    void judgeRecord(const std::vector<double>& values, const std::string& at);

    int shownJudged() const { return shownJudged_; }
    int recordsJudged() const { return recordsJudged_; }
    int wrong() const { return wrong_; }
    // The first value out of place: block, its values, the clean ones, when.
    const std::string& firstWrong() const { return firstWrong_; }

private:
    void wrongValue(const char* block, const std::vector<double>& values, size_t check,
                    const std::string& at);

    std::vector<std::vector<double>> clean_; // per check
    int shownJudged_ = 0;
    int recordsJudged_ = 0;
    int wrong_ = 0;
    std::string firstWrong_;
};
