// SPDX-License-Identifier: Apache-2.0
#pragma once
// The benchmarks' two sizes. Run by hand they work at full size and fail when
// a median misses its stated goal (median / goal above 1). CTest runs them with
// SALDEXA_BANCO_CHICO=1: a small size, the correctness checks only, no goal,
// so a slow or loaded machine cannot fail them.
#include <QtGlobal>

#include <cstdio>

#include <gtest/gtest.h>

namespace sx::test {

inline bool BancoChico() { return qEnvironmentVariableIntValue("SALDEXA_BANCO_CHICO") == 1; }

// The full size, or the small one under CTest.
template <class T>
T TamanoBanco(T completo, T chico)
{
    return BancoChico() ? chico : completo;
}

// Prints median / goal and, at full size, fails when it is above 1.
inline void ExigirMeta(const char *que, double mediana, double meta)
{
    std::printf("%s: median %.3f s, goal %.3f s, median/goal = %.2f%s\n", que, mediana, meta, mediana / meta,
                BancoChico() ? " (small size: not checked)" : "");
    if (!BancoChico()) {
        EXPECT_LE(mediana / meta, 1.0) << que << ": median " << mediana << " s misses its goal of " << meta << " s";
    }
}

} // namespace sx::test
