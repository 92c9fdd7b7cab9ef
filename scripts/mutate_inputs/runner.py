"""One run of the program under the limits, and the problems it shows."""

import os
import resource
import signal
import subprocess
import tempfile
import threading
import time

from mutate_inputs.limits import (ADDRESS_SPACE_EXTRA, MEMORY_SLACK, MiB, SLOW_TRIES, TIME_LIMIT,
                                  TIME_TARGET)


def run(program, args, address_space, stdin_data=None):
    """(status, wall seconds, CPU seconds, peak resident bytes, stderr, stdout) of one run; status
    is -signal when it was killed. `stdin_data` goes through a pipe."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    with tempfile.TemporaryFile() as err, tempfile.TemporaryFile() as out:
        start = time.monotonic()
        proc = subprocess.Popen([program] + args,
                                stdin=subprocess.DEVNULL if stdin_data is None else subprocess.PIPE,
                                stdout=out, stderr=err, preexec_fn=limit)
        if stdin_data is not None:
            def feed():
                try:
                    proc.stdin.write(stdin_data)
                    proc.stdin.close()
                except OSError:
                    pass  # the program stopped reading
            threading.Thread(target=feed, daemon=True).start()
        timer = threading.Timer(TIME_LIMIT, proc.kill)
        timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        timer.cancel()
        seconds = time.monotonic() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        message = err.read(2000).decode('utf-8', 'replace')
        out.seek(0)
        output = out.read(64 * MiB)
    return (proc.returncode, seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024,
            message, output)


def run_checked(program, args, data, picture, baseline, problems, stdin_data=None):
    """Runs once and adds the crash, hang, slow and memory problems; gives (status, stdout)."""
    allowed = picture + len(data) + MEMORY_SLACK
    space = allowed + baseline + ADDRESS_SPACE_EXTRA
    status, seconds, cpu, peak, message, output = run(program, args, space, stdin_data)
    command = ' '.join(args[:2]) if args[0] == 'palette' else args[0]
    if status == -signal.SIGKILL and seconds >= TIME_LIMIT:
        problems.append(('hang', f'{command}: killed after {seconds:.1f} s'))
        return None, b''
    if status < 0 or status not in (0, 1):
        problems.append(('crash', f'{command}: status {status}: {message.strip()[:200]}'))
    tries = 1
    while len(data) < MiB and cpu > TIME_TARGET and tries < SLOW_TRIES:
        cpu = run(program, args, space, stdin_data)[2]
        tries += 1
    if len(data) < MiB and cpu > TIME_TARGET:
        problems.append(('slow', f'{command}: {cpu:.2f} s of CPU time, {tries} tries'))
    if peak > allowed + baseline:
        problems.append(('memory', f'{command}: {peak / MiB:.0f} MB for a picture of '
                                   f'{picture / MiB:.0f} MB and {len(data)} bytes'))
    elif 'System Error' in message and picture > 0:
        problems.append(('memory', f'{command}: ran out of memory for a picture of '
                                   f'{picture / MiB:.0f} MB'))
    return status, output


def baseline_memory(program, tiny):
    """The peak memory of an empty run: a tiny picture decoded and described."""
    return max(run(program, ['decode', tiny, '-o', '-'], 1 << 40)[3],
               run(program, ['info', tiny], 1 << 40)[3])
