#pragma once

// A value range of a chart. A range whose max equals its min counts as no range at all.
struct Range
{
    double max = 0;
    double min = 0;

    bool isEmpty() const { return max == min; }
    friend bool operator==(const Range &, const Range &) = default;
};
