#pragma once

// Told that the free market's rules strip was tapped (optional).
class FreeMarketHeaderViewDelegate
{
public:
    virtual ~FreeMarketHeaderViewDelegate() = default;
    virtual void checkInstructionMannual() { }
};
