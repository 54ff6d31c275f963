// The predefined C library records that every Program knows.
#include "zolv/program/program.h"

namespace zolv::program {

// No predefined records are registered yet; the C library tables add them
// here.
void Program::initializationStructs() {}

}  // namespace zolv::program
