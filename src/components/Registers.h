// Registers -- the enabled register and the bit-addressable register.
#ifndef TESSAREL_COMPONENTS_REGISTERS_H
#define TESSAREL_COMPONENTS_REGISTERS_H

namespace tessarel {

void enabledRegister(int cind);
void bitAddressibleRegister(int cind);

}  // namespace tessarel

#endif
