"""The report of a campaign: each failing input kept, with a line in report.txt."""

import os


def record_results(finished, counts, report, out, kind):
    """Counts the problems of the `finished` checks, keeps their inputs in `out` and names each in
    `report`; gives how many checks finished."""
    for future in finished:
        number, label, data, problems = future.result()
        for problem, text in problems:
            counts[problem] += 1
            name = f'{kind}-{problem}-{number}'
            with open(os.path.join(out, name), 'wb') as f:
                f.write(data)
            report.write(f'{name}: {label}: {text}\n')
            report.flush()
    return len(finished)
