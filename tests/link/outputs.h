// What an operation returned and wrote, in one shape for every result type.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Outputs {
    double result;
    std::vector<double> elements;
    bool canaryKept = true; // the element past the covered ones is untouched
};

inline constexpr int32_t Canary = 0x5A5A5A5A;

// Calls `call` with an array of `n` integers (and a canary behind them).
inline Outputs ints(size_t n, const std::function<int32_t(int32_t*)>& call)
{
    std::vector<int32_t> a(n + 1, Canary);
    int32_t result = call(a.data());
    return {double(result), std::vector<double>(a.begin(), a.begin() + n), a[n] == Canary};
}

inline Outputs floats(size_t n, const std::function<float(float*)>& call)
{
    std::vector<float> a(n + 1, 12345.5f);
    float result = call(a.data());
    return {double(result), std::vector<double>(a.begin(), a.begin() + n), a[n] == 12345.5f};
}

inline Outputs one(double result)
{
    return {result, {}};
}

// The result followed by the elements (just the result for one-value calls).
inline std::vector<double> flatten(const Outputs& got)
{
    std::vector<double> all{got.result};
    all.insert(all.end(), got.elements.begin(), got.elements.end());
    return all;
}

// The expected outputs of a read of `n` registers holding first, first + step, ... (as 16-bit
// words): element 0 as the result, then the elements.
inline std::vector<double> wordValues(int n, int first, int step, bool isSigned)
{
    std::vector<double> v;
    for (int k = 0; k < n; ++k) {
        int w = (first + k * step) & 0xFFFF;
        v.push_back(isSigned && w >= 32768 ? w - 65536 : w);
    }
    v.insert(v.begin(), v[0]);
    return v;
}
