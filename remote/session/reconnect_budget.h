#pragma once
// How many times in a row a broken call may reconnect and repeat without having
// moved a byte. A transfer that keeps losing its connection but gains each time
// goes on; one that gains nothing gives up instead of looping for ever.

namespace talvo {

class TReconnectBudget {
public:
    static constexpr int kWithoutProgress = 3;

    // Called after each failed run; true when one more reconnect is allowed.
    bool Allows(bool progressed)
    {
        failuresWithoutProgress_ = progressed ? 0 : failuresWithoutProgress_ + 1;
        return failuresWithoutProgress_ <= kWithoutProgress;
    }

private:
    int failuresWithoutProgress_ = 0;
};

} // namespace talvo
