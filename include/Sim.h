// Sim -- the driver: runs every phase of a simulation in its fixed order.
// Owns the five phase pointers. Called by the library's main.
#ifndef TESSAREL_SIM_H
#define TESSAREL_SIM_H

// Parses the command line, runs build once, elaborates, opens the display,
// runs the simulation, writes the run's end and tears the phases down. Ends
// the process itself, always: on -h and --help (status 0), on description
// errors (status 1), on a test script or dump file that cannot be used
// (status 2), when an expectation of the test script failed (status 3),
// when the display went away (status 4), when SIGINT, SIGTERM or SIGHUP
// ended the run (128 + the signal's number), and else with status 0.
void Sim(int argc, char** argv, void (*build)());

// Run-time flags that a description may consult (-u and -p); an unset flag is -1.
extern int userRunTimeFlag[16];
extern int numberOfUserRunTimeFlags;
extern int profRunTimeFlag[16];
extern int numberOfProfRunTimeFlags;

#endif
