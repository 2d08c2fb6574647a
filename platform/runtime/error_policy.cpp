/*
 * Runs a step and sorts any RuntimeError it throws by number. The checks go in this order: silent,
 * logged, special, then retries, then others. A number listed twice follows the first list that
 * names it.
 */
#include "platform/runtime/error_policy.h"

#include <algorithm>

namespace runtime {

namespace {

bool names(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// An empty callback is skipped.
void call(const std::function<void(const RuntimeError&)>& handler, const RuntimeError& error) {
    if (handler) handler(error);
}

}  // namespace

StepResult runStep(const ErrorPolicy& policy, const std::function<void()>& step) {
    for (int run = 1;; ++run) {
        try {
            step();
            return {};
        } catch (const RuntimeError& error) {
            const int number = error.number();
            if (names(policy.silent, number)) return {error};
            if (names(policy.logged, number)) {
                call(policy.log, error);
                return {error};
            }
            if (names(policy.special, number)) {
                call(policy.handleSpecial, error);
                return {error};
            }
            // With attempts 3, runs 1 and 2 ask the user and retry. Run 3 also asks, then goes
            // where others says. Attempts of 1 or less give a single run.
            if (policy.attempts > 1) call(policy.askUser, error);
            if (run < policy.attempts) continue;
            switch (policy.others) {
            case Unnamed::Pass:
                return {error};
            case Unnamed::Stop:
                return {error, true};
            case Unnamed::LogAndStop:
                call(policy.log, error);
                return {error, true};
            case Unnamed::GoOn:
                break;
            }
            // GoOn rethrows the caught error unchanged. Only RuntimeError is caught, so other
            // exceptions never reach this handler.
            throw;
        }
    }
}

}  // namespace runtime
