/*
 * Hands out one ShellServices, built on the first call and kept afterwards.
 */
#include "core/ShellServices.h"

namespace korvalen {

ShellServices& Services() {
    static ShellServices services;
    return services;
}

}  // namespace korvalen
