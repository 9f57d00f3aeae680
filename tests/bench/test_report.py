"""The benchmarks' statistics: medians, the pairing of rounds behind a goal, and the tables read
from the figures as the harness writes them."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import report  # noqa: E402


class Figures(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = self.results / name
        path.write_text(text)
        return path


class Statistics(Figures):
    def test_median_of_odd_and_even_counts_and_of_none(self):
        for values, wanted in [([3, 1, 2], 2), ([4, 1, 3, 2], 2.5), ([10], 10), ([], None)]:
            with self.subTest(values=values):
                self.assertEqual(report.median(values), wanted)

    def test_a_cell_is_the_scaled_median_or_a_dash(self):
        self.write("program.idle_rss", "1 2048\n2 4096\n3 1024\n")
        self.assertEqual(report.cell(self.results, "program", "idle_rss", 1024), "2.0")
        self.assertEqual(report.cell(self.results, "zenity", "idle_rss"), "-")

    def test_ratios_pair_the_rounds_both_programs_have(self):
        mine = {"1": "10", "2": "30", "4": "50"}
        theirs = {"1": "5", "2": "10", "3": "7"}
        self.assertEqual(report.paired_ratios(mine, theirs), [2.0, 3.0])

    def test_a_goal_is_judged_on_the_median_of_the_ratios_not_the_ratio_of_medians(self):
        # Round 3 is slow for both: the ratio of medians would be 2.0, the median ratio is 1.0.
        self.write("program.startup", "1 100\n2 100\n3 400\n")
        self.write("least_qt.startup", "1 100\n2 100\n3 50\n")
        line = report.goal(self.results, "start-up", "program.startup", "least_qt.startup", 1.10)
        self.assertEqual(line.split()[-3:], ["1.000", "1.10", "met"])

    def test_a_goal_without_figures_is_missed_and_says_why(self):
        self.write("program.startup", "1 100\n")
        self.write("least_qt.startup", "2 100\n")
        self.assertTrue(report.goal(self.results, "g", "program.startup", "least_qt.startup", 1.1).endswith(
            "MISSED (no round has both)"))
        self.assertTrue(report.goal(self.results, "g", "program.startup", "zenity.startup", 1.1).endswith(
            "MISSED (no measurement)"))
        self.write("program.dialog", "1 120\n")
        self.write("zenity.dialog", "1 100\n")
        self.assertTrue(report.goal(self.results, "g", "program.dialog", "zenity.dialog", 1.0).endswith("MISSED"))

    def test_the_most_common_frame_area(self):
        self.write("program.frame_area", "1 264735\n2 1000\n3 264735\n")
        self.assertEqual(report.most_common(self.results, "program"), "264735")
        self.assertEqual(report.most_common(self.results, "least_qt"), "-")


class Tables(Figures):
    def test_the_file_step_in_microseconds_whatever_the_unit(self):
        rows = ['name,iterations,real_time,cpu_time,time_unit,bytes_per_second']
        for case in ("new_path", "empty_file", "100MB_file"):
            rows.append(f'"CreateEmptyFile/{case}/real_time_median",100,30000,20000,ns,,')
            rows.append(f'"CreateEmptyFile/{case}/real_time_mean",100,99999,99999,ns,,')
            rows.append(f'"bare_open_close/{case}/real_time_median",100,0.02,0.01,ms,,')
        csv = self.write("file_step.csv", "some preamble\n" + "\n".join(rows) + "\n")
        syscalls = self.write("syscalls.txt", "".join(
            f"quorvel {case} 6 openat,fstat,flock,fcntl,ftruncate,close\nbare {case} 2 openat,close\n"
            for case in ("new_path", "empty_file", "100MB_file")))
        lines = report.file_step(csv, syscalls)
        # A new name must cost no more than 1.10 x and 2 calls; an existing file 1.5 x and 7.
        self.assertEqual(lines[1].split(),
                         ["new_path", "30.00", "us", "20.00", "us", "1.500", "MISSED", "2.000", "6", "2", "MISSED"])
        self.assertEqual(lines[2].split(),
                         ["empty_file", "30.00", "us", "20.00", "us", "1.500", "met", "2.000", "6", "2", "met"])
        self.assertEqual(lines[-1], "calls of CreateEmptyFile: openat,fstat,flock,fcntl,ftruncate,close")

    def test_the_gnome_like_session_gets_its_own_table_only_where_it_was_measured(self):
        for name in ("program", "least_qt"):
            self.write(f"{name}.startup", "1 90\n2 90\n")
        self.assertNotIn("GNOME", "\n".join(report.linux(self.results, "program")))
        self.write("program_gnome.startup", "1 80\n2 80\n")
        self.write("least_qt_gnome.startup", "1 100\n2 100\n")
        lines = report.linux(self.results, "program")
        gnome = lines[next(i for i, line in enumerate(lines) if line.startswith("GNOME-like")):]
        startup = next(line for line in gnome if line.startswith("start-up <= 0.95"))
        self.assertEqual(startup.split()[-3:], ["0.800", "0.95", "met"])

    def test_a_missing_file_step_case_is_an_error(self):
        csv = self.write("file_step.csv", '"CreateEmptyFile/new_path/real_time_median",1,1,1,ns\n')
        syscalls = self.write("syscalls.txt", "")
        with self.assertRaises(ValueError):
            report.file_step(csv, syscalls)

    def test_growth_takes_qt_s_own_slowing_off_and_no_more(self):
        def series(name, first, last, rss_tenth, rss_end):
            return self.write(name, "\n".join([
                "span=100", f"first_ms_median={first}", f"last_ms_median={last}", "first_ms_mean=1",
                "last_ms_mean=1", "first_cpu_ms_median=1", "last_cpu_ms_median=1", "rss_kib_after_0=1024",
                f"rss_kib_after_100={rss_tenth}", "rss_kib_after_500=2048", f"rss_kib_after_1000={rss_end}"]) + "\n")

        # (ours first, last; theirs first, last) -> the slowing left to the program, and its verdict.
        cases = [
            ((10, 15, 8, 12), ["1.000", "1.10", "met"]),  # both slow by half: none of it is the program's
            ((10, 10, 10, 7), ["1.000", "1.10", "met"]),  # the floor got faster, the program held its pace
            ((10, 13, 10, 10), ["1.300", "1.10", "MISSED"]),  # the program alone slowed
        ]
        for (ours_first, ours_last, theirs_first, theirs_last), expected in cases:
            with self.subTest(ours=(ours_first, ours_last), theirs=(theirs_first, theirs_last)):
                lines = report.growth(series("ours", ours_first, ours_last, 2000, 2450),
                                      series("theirs", theirs_first, theirs_last, 2000, 2000), 1000)
                slowing = next(line for line in lines if line.startswith("slowing"))
                self.assertEqual(slowing.split()[-3:], expected)
        # Each Save adds 0.5 KiB against none.
        rss = next(line for line in lines if line.startswith("RSS growth per Save <="))
        self.assertEqual(rss.split()[-3:], ["0.50", "1.00", "met"])


if __name__ == "__main__":
    unittest.main()
