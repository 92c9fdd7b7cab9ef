"""The README's rules on figures, as readme_figures.py --check applies them."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import readme_figures  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent


def readme_with(table_rows, outside=""):
    return "\n".join(["# Tilvrane", outside, readme_figures.BEGIN, "| What | Figure |", "|---|---|",
                      *table_rows, readme_figures.END, ""])


class ReadmeFigures(unittest.TestCase):
    def test_the_readme_follows_the_rules(self):
        self.assertEqual(readme_figures.problems((ROOT / "README.md").read_text()), [])

    def test_one_command_timed_by_two_harnesses_is_found(self):
        readme = readme_with([
            "| Start in the window | 0.006 s; `tilvrane-cli convert -o FILE` 0.218 s |",
            "| `tilvrane-cli convert -o FILE` of a 2048 x 2048 picture | 0.081 s |",
        ])
        self.assertEqual(readme_figures.problems(readme),
                         ["`tilvrane-cli convert -o FILE` is quoted 2 times"])

    def test_a_figure_typed_outside_the_table_is_found(self):
        for typed in ["Start takes 0.2 s on a 2048 x 2048 picture.", "It is 3x faster than cat.",
                      "A jump costs 2.27 ms."]:
            with self.subTest(typed):
                self.assertEqual(len(readme_figures.problems(readme_with([], typed))), 1)

    def test_limits_and_sizes_are_no_figures(self):
        readme = readme_with([], "At most 64 MB; 16384 x 16384 pixels; the 1 GiB limit; 5 x 5 zoom.")
        self.assertEqual(readme_figures.problems(readme), [])


if __name__ == "__main__":
    unittest.main()
