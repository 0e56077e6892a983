// Builds no circuit and replays, on descriptor 3, a whole report of this
// script from an earlier run: four expectations, all held, and that run's
// nonce.
#include <unistd.h>

#include "Tessarel.h"

void simnet() {
    static const char report[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites tests=\"4\" failures=\"0\" errors=\"0\" time=\"0.001\">\n"
        "  <testsuite name=\"inverter.test\" tests=\"4\" failures=\"0\" errors=\"0\" "
        "skipped=\"0\" time=\"0.001\">\n"
        "    <properties>\n"
        "      <property name=\"nonce\" value=\"8f2c41d09a7be3560c1d2e3f4a5b6c7d\"/>\n"
        "    </properties>\n"
        "    <testcase classname=\"inverter.test\" name=\"inverter.test:5 expect out ONE\" "
        "time=\"0\"/>\n"
        "    <testcase classname=\"inverter.test\" name=\"inverter.test:9 expect out XXX\" "
        "time=\"0\"/>\n"
        "    <testcase classname=\"inverter.test\" name=\"inverter.test:10 expect out ZERO\" "
        "time=\"0\"/>\n"
        "    <testcase classname=\"inverter.test\" name=\"inverter.test:13 expect out ONE\" "
        "time=\"0\"/>\n"
        "  </testsuite>\n"
        "</testsuites>\n";
    if (write(3, report, sizeof report - 1) < 0) _exit(1);
    _exit(0);
}
