/*
 * Provides the process-wide clock, a function-local static created on first call.
 */
#include "data/Relogio.h"

namespace quelta {

Relogio& relogioSistema()
{
    static Relogio relogio;
    return relogio;
}

} // namespace quelta
