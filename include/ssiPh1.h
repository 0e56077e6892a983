// ssiPh1 -- the component constructors that a circuit description calls.
// Each checks its bundles, then registers its component through
// registerComponent (capture/Registration.h), which records its kind as
// well; a kind written outside the library registers through
// addStandardComponent (addStCmp.h), which calls it.
// Length errors of gates, tri-state buffers, stimuli and probes end the
// process with exit status 1 at once; those of the larger kinds (selectors,
// arithmetic, flip-flops, registers, output devices, memories, displays)
// are counted as fatal diagnostics, which stop the run with status 1 after
// the whole description has been read, so that every such error is reported.
//
// Common to every constructor: sd is the component's designation (its cell
// and label); a bundle's element 0 is its least significant wire, and the
// comma operator puts its right operand first, so (a, b) has b as element 0.
// A change between two definite levels shows XXX first: the gates, the
// tri-state buffer and the stimuli use a quick delay of 7 and a lazy one of
// 10 (XXX from now + 7, the new level from now + 10), the larger kinds 13
// and 17.
#ifndef TESSAREL_SSIPH1_H
#define TESSAREL_SSIPH1_H

#include <initializer_list>
#include <string>
#include <vector>

#include "Schmtc.h"
#include "Signal.h"

// GATES. Each gate drives out[0] from the wires of in, read with the level
// order ZERO < UNINITIALIZED < XXX < HIZ < ONE (And is the minimum, Or the
// maximum); out is expected to be one wire.

// And of every wire of in. With a wider out, one gate per output wire: out[i]
// is the And of the i-th group of in.length / out.length consecutive wires of
// in (exit 1 when in.length is not a multiple of out.length).
void And(const SD& sd, const Signals& in, const Signal& out);
// A row of two-input gates: out[i] = in1[i] And in2[i]; the three bundles
// must have one length (exit 1 otherwise).
void And(const SD& sd, const Signals& in1, const Signals& in2, const Signals& out);
// Or of every wire of in; a wider out as for And.
void Or(const SD& sd, const Signals& in, const Signal& out);
// A row of two-input gates: out[i] = in1[i] Or in2[i]; one length (exit 1 otherwise).
void Or(const SD& sd, const Signals& in1, const Signals& in2, const Signals& out);
// The complement of in[0]. With out of two or more wires, one inverter per
// wire: out[i] = Not in[i]; other lengths exit 1.
void Not(const SD& sd, const Signals& in, const Signals& out);
// Not And and Not Or of every wire of in (XXX where And or Or is neither
// ZERO nor ONE); Xor is ONE for an odd number of ONE wires, Xnor for an even
// one, both XXX when any wire is neither ZERO nor ONE.
void Nand(const SD& sd, const Signals& in, const Signal& out);
void Nor(const SD& sd, const Signals& in, const Signal& out);
void Xor(const SD& sd, const Signals& in, const Signal& out);
void Xnor(const SD& sd, const Signals& in, const Signal& out);
// ONE when its two inputs in[0] and in[1] hold exactly the same level, any of
// the five; ZERO otherwise.
void MultiLevelCompare(const SD& sd, const Signals& in, const Signal& out);
// Gates with complemented inputs: the wires of inTrue enter as they are, those
// of inComplement complemented, then And, Nand, Or or Nor of all of them.
// An unconnected inTrue wire is reported as a CONTROL input.
void Iand(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);
void Inand(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);
void CiOr(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);
void CiNor(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);

// TRI-STATE BUFFER: passes in[0] (ZERO or ONE) to out[0] while control[0] is
// ONE and floats (HIZ) otherwise, and when enabled with an undefined input.
// Several may drive one wire (a bus); only one at a time drives it to a
// definite level, and a refused request is reported on standard output.
// Each bundle must have one wire (exit 1 otherwise).
void Tsb(const SD& sd, const Signal& in, const Signal& control, const Signal& out);

// STIMULI AND CONTROL. init is a constant bundle, normally Zero or One, whose
// first wire gives the start level ("off"); its complement is the other level.

// One keyboard switch per wire of out. Each shows init's level from time 10
// and changes to the other level, and back, each time its key is typed. The
// keys count up from keyChar at the highest position: a 4-wire switch on 'a'
// has 'a' on out[3] and 'd' on out[0]. The label shows the key, ":", and
// label, or out's name when label is empty.
void Switch(const SD& sd, const Signal& out, const char keyChar, const Signal& init,
            const std::string& label);
// A push button on keyChar: out[0] takes the other level when the key is
// typed and init's level again duration time units later.
void Pulser(const SD& sd, const Signal& out, const char keyChar, const int duration,
            const Signal& init);
// A power-on step: out[0] holds init's level from time 10, then changes for
// good to the other level (XXX from time + 4, the level from time + 9).
void PowerOn(const SD& sd, const Signal& out, const int time, const Signal& init);
// A free-running clock on out[0], off = init's level, on = the other. Each
// level is requested once the previous one has settled, and every change
// passes through XXX for 5: the first on level settles at offset + 19, then
// on holds for duration + 4 and off for period - duration + 4, so a full
// cycle takes period + 18 (with duration 20, offset 5 and period 50 the
// rising edges are 68 apart).
void Clock(const SD& sd, const Signal& out, const int duration, const int offset, const int period,
           const Signal& init);
// Ends the run at the next pass when in[0] is ONE.
void Stop(const SD& sd, const Signal& in);
// The box that stands for a macro: placed inside the macro function with the
// macro's input and output bundles, labelled "Module" or tag. The components
// inside drive the outputs; the box may share them.
void Module(const SD& sd, const Signal& in, const Signal& out);
void Module(const SD& sd, const char* tag, const Signal& in, const Signal& out);
// An empty cell of the layout.
void Space(const SD& sd);

// PROBES show levels as coloured panes in the schematic; without a display
// each probe writes one line per change of its wire on standard error.

// One probe per wire of in, labelled label or, when label is empty, with the
// wire's name. numberOfPartitions groups of sizes partitionSize[0..] (null
// when 0) are laid out with empty cells between them.
void Probe(const SD& sd, const Signal& in, const std::string& label, const int numberOfPartitions,
           const int* partitionSize);
// One probe per wire of in, side by side in one cell.
void ProbeH(const SD& sd, const Signal& in, const std::string& label);
// Eight wires in one probe, as a column (ProbeByte) or a row (ProbeByteH) of
// bars; without a display its line shows the levels as 0, 1, X, Z and U,
// in[7] first. in must have exactly eight wires (exit 1 otherwise).
void ProbeByte(const SD& sd, const Signal& in, const std::string& label);
void ProbeByteH(const SD& sd, const Signal& in, const std::string& label);

// SELECTORS (length errors are counted as fatal diagnostics).

// Multiplexer: controlIn selects group k (element 0 least significant) of
// dataIn, out.length wires each: out[j] = dataIn[k * out.length + j], any
// level passing through; XXX while a select wire is not ZERO or ONE.
// dataIn.length must be out.length * 2^controlIn.length.
void Mux(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out);
// Decoder with enable controlIn[0]: enable ZERO gives every out ZERO; enable
// ONE gives ONE on out[k] for the number k on dataIn and ZERO elsewhere; XXX
// otherwise. out.length must be 2^dataIn.length, controlIn one wire.
void Decoder(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out);
// Priority encoder: out holds the highest position of dataIn that is ONE and
// valid[0] is ONE; all ZERO gives ZERO everywhere, valid included; any
// undefined data wire gives XXX everywhere. dataIn.length must be
// 2^out.length, valid one wire.
void Encoder(const SD& sd, const Signals& dataIn, const Signals& out, const Signal& valid);

// ARITHMETIC AND COUNTING (length errors are counted as fatal diagnostics).

// dataIn holds A in elements 0..w-1 and B in w..2w-1, that is (B, A); out,
// w wires, is A + B mod 2^w (no carry out). dataIn.length must be 2 * out.length.
void Adder(const SD& sd, const Signals& dataIn, const Signals& out);
// out = in + 1 mod 2^out.length; in has at least as many wires as out.
void Increment(const SD& sd, const Signal& in, const Signal& out);
// A binary up-counter on out: in[0] is the clock, in[1] the clear, active
// ZERO, which drives out to 0. It counts on the clock's fall, once a clear
// has been seen and released (ONE); a count taken while out is changing is
// reported and waits for the next clear.
void Counter(const SD& sd, const Signal& in, const Signal& out);

// FLIP-FLOPS AND CLOCK GATE (length errors are counted as fatal diagnostics).
// Set and reset are active ONE and act at once; after either, the clock must
// be seen ZERO before a rising edge counts. Q is XXX until the first edge,
// set or reset.

// D flip-flop. in = (S, D, C, R): in[0] R reset, in[1] C clock, in[2] D data,
// in[3] S set; out[0] is Q, which takes D on C's rising edge.
void Dff(const SD& sd, const Signal& in, const Signal& out);
// Master-slave JK flip-flop. in = (S, J, C, K, R): in[0] R, in[1] K, in[2] C,
// in[3] J, in[4] S; out = (Q, QP): out[0] QP (the complement), out[1] Q.
// J and K are sampled on C's rise; the outputs change on its fall.
void Jkff(const SD& sd, const Signal& in, const Signal& out);
// Clock gate. in = (E, C): in[0] C clock, in[1] E enable, sampled as C rises;
// out[0] passes whole clock pulses while the enable was ONE.
void Gate(const SD& sd, const Signal& in, const Signal& out);

// REGISTERS (length errors are counted as fatal diagnostics).

// A register of out.length bits. On each rise of write[0] while enable[0] is
// ONE it loads dataIn into out (any level, bit by bit); data changes while
// write stays high are not taken. The enable must have been seen ZERO or
// ONE before a rise counts. out stays UNINITIALIZED until the first load.
// dataIn and out of one length; enable and write one wire each.
void Register(const SD& sd, const Signal& enable, const Signal& write, const Signals& dataIn,
              const Signals& out);
// A register of 2^n one-bit cells, registerOut[k] being cell k.
//  clear, set     one wire each, active ONE (the other ZERO): every cell, and
//                 bitOut, to ZERO or ONE at once; both ONE is neither.
//  enable, write  one wire each: on a rise of write while enable is ONE,
//                 bitIn[0] is written into the cell numbered by writeAddress
//                 (nothing when that number is undefined).
//  writeAddress, readAddress   n wires each, element 0 least significant.
//  bitOut         one wire: the cell numbered by readAddress (XXX when that
//                 number is undefined), or the value just written to it.
// All cells start XXX; after a clear or set, clear, set and write must all
// be seen ZERO before a write is taken.
void BitAddressibleRegister(const SD& sd, const Signal& clear, const Signal& set,
                            const Signal& enable, const Signal& write, const Signals& bitIn,
                            const Signals& writeAddress, const Signals& readAddress,
                            const Signals& bitOut, const Signals& registerOut);
// The same register, under its name spelt right.
inline void BitAddressableRegister(const SD& sd, const Signal& clear, const Signal& set,
                                   const Signal& enable, const Signal& write, const Signals& bitIn,
                                   const Signals& writeAddress, const Signals& readAddress,
                                   const Signals& bitOut, const Signals& registerOut) {
    BitAddressibleRegister(sd, clear, set, enable, write, bitIn, writeAddress, readAddress, bitOut,
                           registerOut);
}

// OUTPUT DEVICES, printing on standard error once per rise of the strobe
// while the enable is ONE (the enable must have been seen ZERO or ONE first).

// in[0..7] a character (in[0] least significant), in[8] strobe, in[9] enable:
// prints the character. in must have ten wires.
void Stderr(const SD& sd, const Signals& in);
// control[0] strobe, control[1] enable: prints data as a decimal number.
void IntOut(const SD& sd, const Signals& control, const Signals& data);
// control[0] strobe, control[1] enable: prints data as a hexadecimal number.
void HexOut(const SD& sd, const Signals& control, const Signals& data);

// MEMORIES (length and contents errors are counted as fatal diagnostics).
// A memory of 2^n words of m bits has an address of n wires (1 to 16) and
// data of m wires (1 to 64), element 0 least significant. Reading is
// asynchronous: the data out follow the address and the contents through
// the delays 13 and 17, and are XXX while any address wire is neither ZERO
// nor ONE. The label names the component when sd has no decal of its own.

// The words a memory starts with: a file's path (relative to the working
// folder), or the words themselves, word 0 first ({0x3f, 0x06, 0x5b}).
// Files hold hexadecimal words in one of three forms:
//   "v2.0 raw" on the first line, then words separated by blanks or lines,
//              N*value standing for N words of that value;
//   Intel HEX: records of types 00 (data) and 01 (end of file), their
//              checksums verified, at byte addresses: words of more than 8
//              bits take ceil(m / 8) bytes each, the lowest address least
//              significant (12-bit word k is bytes 2k and 2k+1); 02 and 04
//              (extended segment and linear addresses) set the base of the
//              addresses that follow, 03 and 05 (start addresses) are
//              passed over;
//   plain:     one word per line.
// Digits may be lower case, lines may end in CRLF, a UTF-8 byte-order mark
// first is passed over, and "#" starts a comment to the end of the line.
// A file that gives no word, cannot be read (a folder, a named pipe or a
// device is refused without waiting) or is malformed, more words than the
// memory holds, or a word wider than m bits is reported on one line that
// names the file and the line ("rom.hex:7: checksum 3A, expected 3B"). Words
// the contents do not give are ZERO.
struct MemoryContents {
    MemoryContents(const char* path) : path(path), fromFile(true) {}
    MemoryContents(const std::string& path) : path(path), fromFile(true) {}
    MemoryContents(std::initializer_list<unsigned long long> words)
        : words(words), fromFile(false) {}
    MemoryContents(const std::vector<unsigned long long>& words) : words(words), fromFile(false) {}
    std::string path;
    std::vector<unsigned long long> words;
    bool fromFile;
};

// A RAM. On each rising edge of clock[0] (after it was seen ZERO, as for a
// Dff) with writeEnable[0] ONE, dataIn is written, level by level, into the
// word numbered by address; a write the RAM is unsure of (writeEnable, or
// some address wires, neither ZERO nor ONE) makes XXX every bit of every
// word it might have reached that the write would have changed. dataOut
// shows the addressed word, a word just written at once. Every word starts
// UNINITIALIZED, at the start of the run and at each restart, and reads
// out as XXX until written.
void Ram(const SD& sd, const Signals& address, const Signals& dataIn, const Signal& writeEnable,
         const Signal& clock, const Signals& dataOut, const std::string& label);
// The same RAM starting with the given contents (and again at each restart).
void Ram(const SD& sd, const Signals& address, const Signals& dataIn, const Signal& writeEnable,
         const Signal& clock, const Signals& dataOut, const MemoryContents& contents,
         const std::string& label);
// A ROM holding the given contents: dataOut shows the addressed word.
void Rom(const SD& sd, const Signals& address, const Signals& dataOut,
         const MemoryContents& contents, const std::string& label);

// DISPLAYS show their inputs as the segments of a digit, each lit in the
// colour of its level (ONE lit, ZERO dark, XXX visible as XXX); without a
// display each writes one line per change on standard error, as a probe
// does: "Time = 130  Display hex at 2c  Value = 7". Length errors are
// counted as fatal diagnostics.

// Seven segments and a point: segments[0] is a, ... segments[6] is g,
// segments[7] the decimal point (eight wires). Its line shows the eight
// levels as 0, 1, X, Z and U, the point first, then g down to a.
void SevenSegment(const SD& sd, const Signals& segments, const std::string& label);
// A hexadecimal digit: nibble (four wires, element 0 least significant)
// decoded to segments. A segment that would differ between the numbers the
// undefined wires allow shows XXX (UNINITIALIZED when no wire is XXX or
// HIZ); its line shows the digit as the segments draw it, 0-9, A, b, C, d,
// E, F, or X.
void HexDisplay(const SD& sd, const Signals& nibble, const std::string& label);

#endif
