// Command-line options read as the C library's getopt_long reads them: a long option's
// value after "=" or in the next argument, unambiguous abbreviations of long options,
// "--" ending the options, options and operands in any order.
#pragma once

struct optdef {
    const char* name;   // the long name without "--"
    char letter;        // its one-letter form, 0 for none
    bool value;         // takes a value
    int code;           // what opt_next returns for it: 1..31, apart from the letters
};

enum : int {
    opt_end = 0,        // no option left: the operands start at opt_operands()
    opt_unknown = -1,   // an option no definition has (text: as typed)
    opt_ambiguous = -2, // an abbreviation of more than one long option (text: as typed)
    opt_novalue = -3,   // an option that needs a value is the last argument (text: its name)
    opt_nottaking = -4, // "--name=VALUE" for an option without a value (text: as typed)
};

struct optread {
    int code;            // a definition's code or one of the values above
    const char* value;   // the option's value, when it takes one
    const char* text;    // the argument at fault, for the messages
    int which;           // opt_novalue: the code of the option without its value
};

// Starts reading argv anew with the n definitions of defs (kept until the reading ends).
void opt_start(const optdef* defs, int n);
// The next option of argv.
optread opt_next(int argc, char** argv);
// After opt_end: the index of the first operand in argv (the reading moves the operands
// behind the options).
int opt_operands();
