// The two registers, constructed and run by the loop itself (SequentialFixture.h).
#include "components/Registers.h"

#include "SequentialFixture.h"

using namespace tessarel;

namespace {

// Filled in by description(). in lists the inputs in the order of each test's step rows, and out
// lists the register's outputs.
Placed wordRegister, bitRegister;

}  // namespace

void description() {
    // Register steps: write, enable, data 0, data 1.
    Signal enable(1, "enable"), write(1, "write"), data(2, "data"), held(2, "held");
    // Step rows index the wires as write, enable, data 0, data 1, which is not the order in which
    // the Register call takes enable and write.
    wordRegister = {next(), wiresOf({&write, &enable, &data}), wiresOf(held)};
    // Registered with 2 data and 2 control inputs; held supplies the two output wires.
    Register(SD("1a", 0), enable, write, data, held);

    // Bit-addressable register steps: write, enable, set, clear, bitIn,
    // write address 0 and 1, read address 0 and 1. Outputs: cells 0-3, bitOut.
    Signal bw(1, "bw"), be(1, "be"), bs(1, "bs"), bc(1, "bc"), bitIn(1, "bitIn"),
        writeAddress(2, "writeAddress"), readAddress(2, "readAddress"), bitOut(1, "bitOut"),
        cells(4, "cells");
    // Nine inputs: bw, be, bs, bc, bitIn, two write-address wires and two read-address wires. Five
    // outputs: cells 0-3, then bitOut.
    bitRegister = {next(), wiresOf({&bw, &be, &bs, &bc, &bitIn, &writeAddress, &readAddress}),
                   wiresOf({&cells, &bitOut})};
    // The call names clear before set (bc, bs), while the step rows put set at index 2 and clear
    // at index 3.
    BitAddressibleRegister(SD("1b", 0), bc, bs, be, bw, bitIn, writeAddress, readAddress, bitOut,
                           cells);
}

// ----------------------------------------------------------------------------
// Register. Steps: write, enable, data 0, data 1.

TEST(Register, LoadsOnARiseOfWriteWhileEnabled) {
    restart();
    // After restart, and before any step, the register is in state 1.
    EXPECT_EQ(phaseTwo->state[wordRegister.cind], 1);
    // A write rise with an undefined enable stays in state 1. Enable ONE arms (2) without loading,
    // and the next rise loads {O,Z} and goes to 4. Data that changes while write is high is not
    // taken. A rise while disabled gives 3, and only a fall re-arms. Data loads as it stands, X
    // and H included. An XXX write is neither a fall nor a rise, so states 4 and 2 hold; the ONE
    // ONE data queued with it is what the last rise loads.
    run(wordRegister, {
                          {"write rises before enable was ever defined", {O, U, O, Z}, 1, {U, U}},
                          {"enable ONE: armed, no load", {K, O, K, K}, 2, {U, U}},
                          {"fall", {Z, K, K, K}, 2, {U, U}},
                          {"rise loads", {O, K, K, K}, 4, {O, Z}},
                          {"data change while write is high is not taken", {K, K, Z, O}, 4, {O, Z}},
                          {"fall", {Z, K, K, K}, 2, {O, Z}},
                          {"enable ZERO", {K, Z, K, K}, 2, {O, Z}},
                          {"rise while disabled", {O, K, K, K}, 3, {O, Z}},
                          {"enabled while write is high", {K, O, K, K}, 3, {O, Z}},
                          {"fall", {Z, K, K, K}, 2, {O, Z}},
                          {"rise loads the new data", {O, K, K, K}, 4, {Z, O}},
                          {"fall, undefined data", {Z, K, X, H}, 2, {Z, O}},
                          {"rise loads it as it is", {O, K, K, K}, 4, {X, H}},
                          {"XXX write is not a fall", {X, K, O, O}, 4, {X, H}},
                          {"fall", {Z, K, K, K}, 2, {X, H}},
                          {"XXX write is not a rise", {X, K, K, K}, 2, {X, H}},
                          {"rise", {O, K, K, K}, 4, {O, O}},
                      });
}

// ----------------------------------------------------------------------------
// BitAddressibleRegister. Steps: write, enable, set, clear, bitIn, write
// address (2 wires), read address (2 wires). Outputs: cells 0-3, bitOut.

TEST(BitAddressibleRegister, ClearsSetsWritesOneCellAndReads) {
    restart();
    EXPECT_EQ(phaseTwo->state[bitRegister.cind], 1);
    // At time 0, before any step, every output is XXX.
    EXPECT_EQ(outputs(bitRegister), (std::vector<SignalValue>{X, X, X, X, X})) << "time 0";
    // Addresses are two wires with element 0 first: {Z,O} is 2, {O,Z} is 1, {O,O} is 3. In ready
    // state 3, a write rise gives 4 and stores bitIn in the write-addressed cell, while bitOut
    // follows the read address. A clear gives 2 with every output ZERO; from 2, it reaches 3 only
    // with write, clear and set all ZERO. From 4, a fall gives 3 even with clear ONE. In state 3
    // with clear and set both ONE, a rise still writes: cell 3 takes ONE while cell 0 is read.
    run(bitRegister,
        {
            {"all low: ready without a clear", {Z, O, Z, Z, O, Z, O, Z, O}, 3, {X, X, X, X, X}},
            {"write cell 2, read cell 2", {O, K, K, K, K, K, K, K, K}, 4, {X, X, O, X, O}},
            {"write falls", {Z, K, K, K, K, K, K, K, K}, 3, {X, X, O, X, O}},
            {"clear", {K, K, K, O, K, K, K, K, K}, 2, {Z, Z, Z, Z, Z}},
            {"write rises during the clear: no write",
             {O, K, K, K, K, K, K, K, K},
             2,
             {Z, Z, Z, Z, Z}},
            {"clear off, write still high", {K, K, K, Z, K, K, K, K, K}, 2, {Z, Z, Z, Z, Z}},
            {"write low: ready", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, Z, Z, Z}},
            {"write cell 2, read cell 2", {O, K, K, K, K, K, K, K, K}, 4, {Z, Z, O, Z, O}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, O, Z, O}},
            {"read cell 1", {K, K, K, K, K, K, K, O, Z}, 3, {Z, Z, O, Z, Z}},
            {"write cell 3 reading cell 1", {O, K, K, K, K, O, O, K, K}, 4, {Z, Z, O, O, Z}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, O, O, Z}},
            {"read cell 3", {K, K, K, K, K, K, K, O, O}, 3, {Z, Z, O, O, O}},
            {"undefined write address writes nothing",
             {O, K, K, K, Z, X, K, K, K},
             4,
             {Z, Z, O, O, O}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, O, O, O}},
            {"undefined read address", {K, K, K, K, K, K, K, H, K}, 3, {Z, Z, O, O, X}},
            {"rise while disabled: no write", {O, Z, K, K, K, Z, O, O, O}, 4, {Z, Z, O, O, O}},
            {"fall", {Z, O, K, K, K, K, K, K, K}, 3, {Z, Z, O, O, O}},
            {"write cell 1 with XXX", {O, K, K, K, X, O, Z, O, Z}, 4, {Z, X, O, O, X}},
            {"set while write is high: all ONE, stays high",
             {K, K, O, K, K, K, K, K, K},
             4,
             {O, O, O, O, O}},
            {"clear and set together are neither", {K, K, K, O, K, K, K, K, K}, 4, {O, O, O, O, O}},
            {"clear alone while write is high", {K, K, Z, K, K, K, K, K, K}, 4, {Z, Z, Z, Z, Z}},
            {"write falls with clear still ONE: only the fall is taken",
             {Z, K, K, K, K, K, K, K, K},
             3,
             {Z, Z, Z, Z, Z}},
            {"clear and set both ONE in state 3: a write is still taken",
             {O, K, O, K, O, O, O, Z, Z},
             4,
             {Z, Z, Z, O, Z}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, Z, O, Z}},
            {"set", {K, K, K, Z, K, K, K, K, K}, 2, {O, O, O, O, O}},
            {"clear and set both ONE keep it from re-arming",
             {K, K, K, O, K, K, K, K, K},
             2,
             {O, O, O, O, O}},
            {"all low", {K, K, Z, Z, K, K, K, K, K}, 3, {O, O, O, O, O}},
        });
}

// The cleared level ZERO reaches bitOut even though the read address is XXX. When clear drops,
// bitOut reads XXX again while the cells keep ZERO.
TEST(BitAddressibleRegister, ClearWithAnUndefinedReadAddressGivesTheReadBitTheClearedLevel) {
    restart();
    run(bitRegister,
        {
            {"read address undefined", {Z, Z, Z, Z, Z, Z, Z, X, Z}, 3, {X, X, X, X, X}},
            {"clear: every cell, the read bit included",
             {K, K, K, O, K, K, K, K, K},
             2,
             {Z, Z, Z, Z, Z}},
            {"clear off: the read bit reads XXX again",
             {K, K, K, Z, K, K, K, K, K},
             3,
             {Z, Z, Z, Z, X}},
        });
}

TEST(BitAddressibleRegister, ChangingTheReadAddressReDrivesTheReadBit) {
    restart();
    // The first row clears with enable and bitIn ONE and both addresses 0, and the next rise
    // writes cell 0. In state 4, changing only the read address re-reads with no write edge: cell
    // 2 gives ZERO, and cell 0 gives ONE again.
    run(bitRegister, {
                         {"clear", {Z, O, Z, O, O, Z, Z, Z, Z}, 2, {Z, Z, Z, Z, Z}},
                         {"ready", {K, K, K, Z, K, K, K, K, K}, 3, {Z, Z, Z, Z, Z}},
                         {"write cell 0", {O, K, K, K, K, K, K, K, K}, 4, {O, Z, Z, Z, O}},
                         {"read cell 2", {K, K, K, K, K, K, K, Z, O}, 4, {O, Z, Z, Z, Z}},
                         {"read cell 0 again", {K, K, K, K, K, K, K, Z, Z}, 4, {O, Z, Z, Z, O}},
                     });
}

// ----------------------------------------------------------------------------
// Registration

TEST(Registers, EachKindRegistersItsKindEvaluatorLabelAndBundles) {
    // The bit-addressable register's label is "BitAddrReg", not its kind name. It counts 5 data
    // and 4 control inputs, against the Register's 2 and 2.
    expectRegistered({
        {&wordRegister, ComponentKind::Register, enabledRegister, "Register", 2, 2},
        {&bitRegister, ComponentKind::BitAddressibleRegister, bitAddressibleRegister, "BitAddrReg", 5, 4},
    });
}
