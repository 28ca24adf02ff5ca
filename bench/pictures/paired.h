// Two workloads timed in turn within every round, so that a busy machine
// slows both alike. The counters give each one's median per round in ms,
// the median of the rounds' ratios (first / second) and their 10th and 90th
// percentiles: the ratio is the figure to trust, the spread how far.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_pair {

template <class First, class Second>
void paired(benchmark::State &st, First first, Second second) {
    using clock = std::chrono::steady_clock;
    std::vector<double> a, b, ratio;
    for (auto _ : st) {
        const auto t0 = clock::now();
        first();
        const auto t1 = clock::now();
        second();
        const auto t2 = clock::now();
        a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        ratio.push_back(a.back() / std::max(b.back(), 1e-9));
    }
    const auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[size_t(q * double(v.size() - 1))];
    };
    st.counters["first_ms"] = at(a, 0.5);
    st.counters["second_ms"] = at(b, 0.5);
    st.counters["ratio"] = at(ratio, 0.5);
    st.counters["ratio_p10"] = at(ratio, 0.1);
    st.counters["ratio_p90"] = at(ratio, 0.9);
}

}  // namespace bench_pair
