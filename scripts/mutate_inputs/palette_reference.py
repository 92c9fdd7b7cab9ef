"""The list files `palette import` should write for a palette, read the way list files are."""


PALETTE_CAPACITY = 1000


def split_list_lines(data):
    """Lines as list files split them: at CR LF, CR or LF; nothing from a byte 0 on."""
    data = data.split(b'\0')[0]
    lines = []
    start = i = 0
    while i < len(data):
        if data[i] in b'\r\n':
            lines.append(data[start:i])
            i += 2 if data[i:i + 2] == b'\r\n' else 1
            start = i
        else:
            i += 1
    if start < len(data):
        lines.append(data[start:])
    return lines


def trim(text):
    start, end = 0, len(text)
    while start < end and text[start] < 33:
        start += 1
    while end > start and text[end - 1] < 33:
        end -= 1
    return text[start:end]


def take_channel(rest):
    """(value, rest) of a number of 0 to 255 after blanks, or None."""
    rest = rest.lstrip(b' \t')
    digits = 1 if rest[:1] == b'-' else 0
    while digits < len(rest) and rest[digits:digits + 1].isdigit():
        digits += 1
    if digits == 0 or rest[:digits] == b'-':
        return None
    value = int(rest[:digits])
    if not 0 <= value <= 255 or (rest[digits:] and rest[digits] not in b' \t'):
        return None
    return value, rest[digits:]


def item_number(name):
    words = name.replace(b'\t', b' ').split(b' ')
    word = next((w for w in words if w), b'')
    digits = word[1:] if word.startswith(b'-') else word
    if not digits or not digits.isdigit():
        return None
    value = int(word)
    return value if -(1 << 31) <= value < 1 << 31 else None


def palette_reference(data):
    """The list files `palette import` writes for a palette, or None when it must refuse it."""
    if b'\0' in data:
        return None
    lines = split_list_lines(data)
    if not lines or trim(lines[0]) != b'GIMP Palette':
        return None
    items, colors, item_of = [], [], {}
    for line in lines[1:]:
        text = trim(line)
        if not text or text.startswith((b'#', b'Name:', b'Columns:')):
            continue
        rest, rgb = text, []
        for _ in range(3):
            taken = take_channel(rest)
            if taken is None:
                return None
            rgb.append(taken[0])
            rest = taken[1]
        if len(items) == PALETTE_CAPACITY:
            return None
        item = item_number(trim(rest))
        color = rgb[0] | rgb[1] << 8 | rgb[2] << 16
        if item is None or item_of.setdefault(color, item) != item:
            return None
        items.append(item)
        colors.append(color)
    if not items:
        return None
    return (b''.join(b'%d\r\n' % i for i in items), b''.join(b'%d\r\n' % c for c in colors))
