// SPDX-License-Identifier: Apache-2.0
#pragma once
// Work over many rows split in two halves, one on a thread of its own, the
// other on the caller's: the balances list's preparation at a big shop's size
// used one core of two while the window's waited.
#include <future>

namespace sx {

// Calls parte(desde, hasta) over [0, n): for a short range once, on this
// thread; else over both halves at once. parte must only touch its own range
// and what it reads without writing. Returns where the second half starts
// (n when the range was not split).
template <class F>
int EnDosMitades(int n, F parte)
{
    constexpr int kMinimo = 4096;
    if (n < kMinimo) {
        parte(0, n);
        return n;
    }
    const int mitad = n / 2;
    auto otra = std::async(std::launch::async, [&parte, mitad] { parte(0, mitad); });
    parte(mitad, n);
    otra.get();
    return mitad;
}

} // namespace sx
