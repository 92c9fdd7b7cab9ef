"""The kinds of input the campaign covers: how each one's cases are made and checked."""

from mutate_inputs.bmp_inputs import bmp_cases
from mutate_inputs.checks import check_palette, check_picture, check_stdin
from mutate_inputs.palette_inputs import palette_cases
from mutate_inputs.png_inputs import png_cases


def stdin_cases(count, rng):
    bmp_made = bmp_cases(count, rng)
    png_made = png_cases(count, rng)
    for number in range(count):
        yield next(png_made) if number % 2 else next(bmp_made)


KINDS = {
    'bmp': (bmp_cases, check_picture),
    'png': (png_cases, check_picture),
    'palette': (palette_cases, check_palette),
    'stdin': (stdin_cases, check_stdin),
}
