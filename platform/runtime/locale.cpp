/*
 * Holds the process-wide locale in a function-local static, starting as the fallback until
 * setCurrentLocale replaces it.
 */
#include "platform/runtime/locale.h"

namespace runtime {

namespace {
Locale& installed() {
    static Locale locale = Locale::fallback();
    return locale;
}
}  // namespace

const Locale& currentLocale() { return installed(); }

void setCurrentLocale(const Locale& locale) { installed() = locale; }

}  // namespace runtime
