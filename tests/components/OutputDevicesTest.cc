// The output devices, constructed and run by the loop itself (SequentialFixture.h).
#include "components/OutputDevices.h"

#include "SequentialFixture.h"

using namespace tessarel;

namespace {

// Filled in by description() when the circuit is built. Each keeps its component number and its
// input wires in the order the step vectors use, so element k of a step goes to in[k].
Placed stderrOut, intOut4, intOut31, hexOut6, hexOut8;

}  // namespace

void description() {
    // Output device steps: the number's wires, then strobe and enable.
    Signal ch(8, "ch"), chStrobe(1, "chStrobe"), chEnable(1, "chEnable");
    // Inputs run code wires 0-7, then strobe, then enable, which is the order strobe() and the
    // step rows use. There are no output wires because the device only prints.
    stderrOut = {next(), wiresOf({&ch, &chStrobe, &chEnable}), {}};
    // Registered as ten data inputs and no control inputs, as the registration test below checks.
    Stderr(SD("1a", 0), (chEnable, chStrobe, ch));

    Signal n4(4, "n4"), n4Control(2, "n4Control");
    // in[4] and in[5] are the two control wires: strobe() drives in[4] as the strobe and in[5] as
    // the enable.
    intOut4 = {next(), wiresOf({&n4, &n4Control}), {}};
    IntOut(SD("1b", 0), n4Control, n4);

    Signal n31(31, "n31"), n31Control(2, "n31Control");
    intOut31 = {next(), wiresOf({&n31, &n31Control}), {}};
    // Thirty-one wires that are all ONE print 2147483647, the largest number this width holds.
    IntOut(SD("1c", 0), n31Control, n31);

    Signal h6(6, "h6"), h6Control(2, "h6Control");
    hexOut6 = {next(), wiresOf({&h6, &h6Control}), {}};
    // With six wires the top hex digit has only wires 4 and 5: the partial digit the HexOut test
    // expects printed first.
    HexOut(SD("1d", 0), h6Control, h6);

    Signal h8(8, "h8"), h8Control(2, "h8Control");
    hexOut8 = {next(), wiresOf({&h8, &h8Control}), {}};
    HexOut(SD("1e", 0), h8Control, h8);
}

// ----------------------------------------------------------------------------
// Output devices. One strobe pulse per case; steps: the number's wires, then
// strobe and enable.

std::string strobe(const Placed& c, const std::vector<SignalValue>& number) {
    // The number goes out with strobe ZERO and enable ONE. The previous call left the strobe ONE,
    // so this step is a fall, and each call makes exactly one rise.
    change(c, join(number, {Z, O}));
    std::string printed = settle();
    // Every number wire and the enable are kept, and only the strobe rises; the device prints on
    // this rise.
    change(c, join(std::vector<SignalValue>(number.size(), K), {O, K}));
    printed += settle();
    // State 4 is the state the Stderr steps show after a rise that prints.
    EXPECT_EQ(phaseTwo->state[c.cind], 4);
    // Both settles' output is returned, so a matching expected string also shows that nothing was
    // printed on the fall.
    return printed;
}

// errorText("IntOut"), for example, is what an IntOut prints in place of its number when a wire is
// neither ZERO nor ONE.
std::string errorText(const char* kind) {
    return std::string("\nERROR -- ") + kind +
           " component trying to output uninitialized bits \n or bits in transition. state = 4\n";
}

TEST(Stderr, PrintsEachCodeInItsForm) {
    restart();
    const struct {
        unsigned code;
        const char* printed;
    } cases[] = {
        {72, "H"},    {10, "\n"},   {7, "^G"},    {27, "^["},    {0, "^@"},
        {31, "^_"},   {32, " "},    {126, "~"},   {127, "\x7f"}, {200, "|H"},
        {129, "|^A"}, {138, "|^J"}, {128, "|^@"}, {160, "| "},   {255, "|\x7f"},
    };
    // bits() puts element 0 first, so 72 gives ONE on wires 3 and 6 only. Most codes below 32
    // print as '^' and a character (7 gives ^G), but 10 prints as a newline. Codes from 128 print
    // '|' and then the form of the code less 128: 200 becomes 72, which prints "|H".
    for (const auto& c : cases)
        EXPECT_EQ(strobe(stderrOut, bits(c.code, 8)), c.printed) << c.code;
    std::vector<SignalValue> undefined = bits(72, 8);
    // A single UNINITIALIZED wire turns the print into the error text alone, with no character.
    undefined[3] = U;
    EXPECT_EQ(strobe(stderrOut, undefined), errorText("Stderr"));
}

TEST(Stderr, PrintsOncePerRiseOfTheStrobeWhileEnabled) {
    restart();
    // Steps: code (8 wires), strobe, enable.
    const std::vector<SignalValue> keep(8, K);
    // An undefined enable at the first rise leaves state 1, and defining the enable only arms it
    // (state 2). A print needs a fall and then a rise while enabled. A rise with enable ZERO gives
    // state 3, which holds through a later enable and an XXX strobe until a fall. The code is read
    // at the rise, so 66 set while the strobe is high prints "B" only at the next rise.
    run(stderrOut,
        {
            {"a rise before the enable was ever defined", join(bits(65, 8), {O, U}), 1, {}},
            {"enable defined while high: armed, nothing printed", join(keep, {K, O}), 2, {}},
            {"fall", join(keep, {Z, K}), 2, {}},
            {"rise prints", join(keep, {O, K}), 4, {}, "A"},
            {"code changes while high", join(bits(66, 8), {K, K}), 4, {}},
            {"fall", join(keep, {Z, K}), 2, {}},
            {"rise with enable ZERO", join(keep, {O, Z}), 3, {}},
            {"enable ONE while high prints nothing", join(keep, {K, O}), 3, {}},
            {"XXX strobe is not a fall", join(keep, {X, K}), 3, {}},
            {"fall", join(keep, {Z, K}), 2, {}},
            {"rise prints the present code", join(keep, {O, K}), 4, {}, "B"},
        });
}

TEST(IntOut, PrintsTheNumberAndANewlineOnEveryStrobe) {
    restart();
    // Strobing the same number twice prints it twice.
    EXPECT_EQ(strobe(intOut4, bits(11, 4)), "11\n");
    EXPECT_EQ(strobe(intOut4, bits(11, 4)), "11\n");
    EXPECT_EQ(strobe(intOut4, bits(0, 4)), "0\n");
    // An XXX on wire 2 gives the error text and no digits.
    EXPECT_EQ(strobe(intOut4, {O, Z, X, Z}), errorText("IntOut"));
    EXPECT_EQ(strobe(intOut31, std::vector<SignalValue>(31, O)), "2147483647\n");
}

TEST(HexOut, PrintsTheTopPartialDigitFirstAndRunsOn) {
    restart();
    // 47 is 10 1111 on six wires, so the top partial digit 2 prints first, then f.
    EXPECT_EQ(strobe(hexOut6, bits(47, 6)), "2f");
    // 10 has a top digit of 0, and that digit is still printed.
    EXPECT_EQ(strobe(hexOut6, bits(10, 6)), "0a");
    EXPECT_EQ(strobe(hexOut8, bits(0xb3, 8)), "b3");
    std::vector<SignalValue> lowUndefined = bits(0xc0, 8);
    lowUndefined[2] = X;
    // Wire 2 belongs to the low digit, so the high digit c prints first and the error follows.
    EXPECT_EQ(strobe(hexOut8, lowUndefined), "c" + errorText("HexOut"));
    std::vector<SignalValue> highUndefined = bits(0x05, 8);
    highUndefined[7] = H;
    // An HIZ on wire 7 spoils the high digit. Its error prints in place of the digit, and the low
    // digit 5 still follows.
    EXPECT_EQ(strobe(hexOut8, highUndefined), errorText("HexOut") + "5");
    std::vector<SignalValue> topUndefined = bits(0x0d, 6);
    topUndefined[5] = U;
    // On six wires, wire 5 lies in the two-wire top digit, so the error comes first and d follows.
    EXPECT_EQ(strobe(hexOut6, topUndefined), errorText("HexOut") + "d");
}

// ----------------------------------------------------------------------------
// Registration

TEST(OutputDevices, EachKindRegistersItsKindEvaluatorLabelAndBundles) {
    // intOut31 and hexOut8 are not listed. Each row gives the data and control input counts:
    // Stderr has 10 and 0, while IntOut and HexOut have their number width and 2.
    expectRegistered({
        {&stderrOut, ComponentKind::Stderr, _stderr, "Stderr", 10, 0},
        {&intOut4, ComponentKind::IntOut, intOut, "IntOut", 4, 2},
        {&hexOut6, ComponentKind::HexOut, hexOut, "HexOut", 6, 2},
    });
}
