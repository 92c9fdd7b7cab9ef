"""The limits a run of the program is held to, and what makes it a hang, slow or over memory."""

MiB = 1 << 20
MAX_PIXEL_BYTES = 1 << 30  # the largest picture the decoder makes
MEMORY_SLACK = 64 * MiB
TIME_TARGET = 2.0  # seconds, for inputs under 1 MB
# Seconds of wall time, then the run counts as a hang: far above the time target, as a busy machine
# may keep a run waiting for its turn many times longer than it computes.
TIME_LIMIT = 60.0
# A run over the time target is tried this many times in all, and counts as slow only if every try
# is: a picture of 1 GiB costs the kernel more on its first touch when the host is busy.
SLOW_TRIES = 3
# Room for the program, its libraries and the allocator beyond the picture and the slack.
ADDRESS_SPACE_EXTRA = 512 * MiB
