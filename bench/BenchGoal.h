#pragma once

// Every line that states a benchmark's goal ends in its verdict, so that a run says which
// goals held (a Qt Test benchmark's PASS only says that it ran to its end).
namespace BenchGoal {

inline const char *verdict(bool met)
{
    return met ? "met" : "missed";
}

} // namespace BenchGoal
