"""The checks of one input of each kind: the program's runs and what their results must be."""

import os
import threading

from mutate_inputs.bmp_inputs import declared_picture_bytes
from mutate_inputs.palette_reference import palette_reference
from mutate_inputs.png_inputs import PNG_SIGNATURE, declared_png_picture_bytes
from mutate_inputs.png_reference import png_reference, ppm_pixels
from mutate_inputs.runner import run_checked


def picture_bytes(data):
    return (declared_png_picture_bytes(data) if data[:8] == PNG_SIGNATURE else
            declared_picture_bytes(data))


def check_picture(program, folder, label, data, baseline):
    """BMP and PNG files by name; a PNG that decodes must be one a strict reading accepts, with
    its pixels."""
    path = os.path.join(folder, f'case-{os.getpid()}-{threading.get_ident()}')
    with open(path, 'wb') as f:
        f.write(data)
    problems = []
    # `info` first: a program started while this process holds the decoded output is charged
    # with that output's memory.
    run_checked(program, ['info', path], data, 0, baseline, problems)
    status, output = run_checked(program, ['decode', path, '-o', '-'], data, picture_bytes(data),
                                 baseline, problems)
    if status == 0 and data[:8] == PNG_SIGNATURE:
        reading = png_reference(data)
        if reading[0] == 'refuse':
            problems.append(('wrong', f'decode: success for a PNG to refuse ({reading[1]})'))
        elif reading[0] == 'pixels' and ppm_pixels(output) != reading[1:]:
            problems.append(('wrong', 'decode: pixels other than the PNG holds'))
    return label, problems


def check_stdin(program, folder, label, data, baseline):
    """A picture through a pipe against the same file by name: the same status and output."""
    path = os.path.join(folder, f'case-{os.getpid()}-{threading.get_ident()}')
    with open(path, 'wb') as f:
        f.write(data)
    problems = []
    picture = picture_bytes(data)
    for args in (['decode', '-o', '-'], ['info']):
        piped = run_checked(program, args[:1] + ['-'] + args[1:], data, picture, baseline,
                            problems, stdin_data=data)
        named = run_checked(program, args[:1] + [path] + args[1:], data, picture, baseline,
                            problems)
        # info names the file on its first line.
        same = (piped[0] == named[0] and
                piped[1].split(b'\n', 1)[-1] == named[1].split(b'\n', 1)[-1])
        if piped[0] is not None and named[0] is not None and not same:
            problems.append(('wrong', f'{args[0]}: status {piped[0]} from standard input, '
                                      f'{named[0]} by name, or other output'))
    return label, problems


def check_palette(program, folder, label, data, baseline):
    """palette import: the lists its lines say, or a refusal that leaves the old lists."""
    lists = os.path.join(folder, f'lists-{os.getpid()}-{threading.get_ident()}')
    os.makedirs(lists, exist_ok=True)
    old = (b'1\r\n', b'255\r\n')
    for name, content in zip(('listId.txt', 'ListColor.txt'), old):
        with open(os.path.join(lists, name), 'wb') as f:
            f.write(content)
    path = os.path.join(folder, f'case-{os.getpid()}-{threading.get_ident()}.gpl')
    with open(path, 'wb') as f:
        f.write(data)
    problems = []
    status, _ = run_checked(program, ['palette', 'import', path, '--lists', lists], data, 0,
                            baseline, problems)
    written = []
    for name in ('listId.txt', 'ListColor.txt'):
        with open(os.path.join(lists, name), 'rb') as f:
            written.append(f.read())
    written = tuple(written)
    expected = palette_reference(data)
    if status == 0 and expected is None:
        problems.append(('wrong', 'palette import: success for a palette to refuse'))
    elif status == 0 and written != expected:
        problems.append(('wrong', 'palette import: lists other than the palette says'))
    elif status == 1 and expected is not None:
        problems.append(('wrong', 'palette import: refused a palette it should import'))
    elif status == 1 and written != old:
        problems.append(('wrong', 'palette import: refused and changed the lists'))
    return label, problems
