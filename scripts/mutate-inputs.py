#!/usr/bin/env python3
"""Mutation campaign over what tilvrane-cli reads from outside: BMP and PNG pictures, GIMP palettes
and pictures on standard input.

Builds small inputs of every kind and mutates them, then runs the program on each under a time
limit and an address-space limit:

  bmp      every BMP kind: truncation at every offset, bit flips, header fields set to boundary
           values, run-length streams with runs and moves beyond the picture and without an end;
           `decode FILE -o -` and `info FILE`
  png      every colour type and depth, plain and interlaced: truncation at every offset, bit
           flips, bytes changed with the chunk's CRC made to match (so that only the pixel data's
           Adler-32 tells), header fields at boundary values, pixel data split, cut or followed by
           more; `decode FILE -o -` and `info FILE`
  palette  GIMP palettes: bit flips, cut lines, byte 0, names without numbers, numbers beyond 32
           bits, long runs of lines; `palette import FILE --lists DIR`
  stdin    BMP and PNG mutations through a pipe: `decode - -o -` and `info -`, against the same
           file by name

It reports:

  crash   the program died of a signal, or exited with a status other than 0 or 1
  hang    it was still running at the time limit and was killed
  slow    an input under 1 MB took more than 2 s of CPU time to be decoded or refused, on each
          of three tries (CPU time, so that other work on the machine does not count)
  memory  its peak resident memory passed the input plus the decoded picture plus 64 MB (over the
          baseline of an empty run), or it ran out of memory for a picture the decoder allows
  wrong   a success that should not be: a PNG that a strict reading (every CRC, the Adler-32, the
          pixel data whole) refuses, or whose pixels differ from that reading's; a palette whose
          lists differ from what its lines say, or that should have been refused; a picture on
          standard input that gives another status or output than the same file by name

Inputs that fail are kept in the output folder with a line each in its report.txt. Uses only
Python's standard library; the campaign itself is in the mutate_inputs package beside this file.

    scripts/mutate-inputs.py build/bin/tilvrane-cli [--kinds bmp,png,palette,stdin]
        [--cases 20000] [--jobs 2] [--out DIR]
"""

import sys

from mutate_inputs.campaign import main

if __name__ == '__main__':
    sys.exit(main(__doc__.split('\n\n')[0]))
