"""The balance report on a small case: two seeds of one day for each default profile."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "balance-report.py"
BINARY = ROOT / "build" / "ci" / "tollkeeper"


class BalanceReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.out = Path(cls.folder.name)
        cls.done = subprocess.run([sys.executable, str(SCRIPT), "--profiles", "active,casual,idle", "--seeds", "2",
                                   "--days", "1", "--out", str(cls.out), "--binary", str(BINARY)],
                                  capture_output=True, text=True, timeout=300)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_it_runs_every_profile_and_seed(self):
        self.assertEqual(self.done.returncode, 0, self.done.stderr)
        for profile in ("active", "casual", "idle"):
            for seed in (1, 2):
                run = self.out / "runs" / f"{profile}-seed{seed}"
                self.assertTrue((run / "timeline.csv").stat().st_size > 0)
                dump = json.loads((run / "dump.json").read_text())
                self.assertIn("income", dump)

    def test_the_milestones_hold_median_and_range_over_the_seeds(self):
        report = json.loads((self.out / "milestones.json").read_text())
        self.assertEqual(report["seeds"], 2)
        self.assertEqual(report["days"], 1)
        for profile in ("active", "casual", "idle"):
            milestones = report["milestones"][profile]
            for key in ("firstPurchase", "firstLevel", "levelsPerDay", "purchasesPerDay", "advertsWatched",
                        "advertShare", "idleShare"):
                entry = milestones[key]
                self.assertEqual(len(entry["values"]), 2, key)
                self.assertLessEqual(entry["min"], entry["median"], key)
                self.assertLessEqual(entry["median"], entry["max"], key)
            self.assertGreater(milestones["levelsPerDay"]["median"], 1)
            self.assertLess(milestones["firstPurchase"]["max"], 120, "a purchase in the first two minutes")
        # The player who plays most, taps hardest and watches adverts gets furthest.
        levels = {p: report["milestones"][p]["finalLevel"]["median"] for p in ("active", "casual", "idle")}
        self.assertGreater(levels["active"], levels["casual"])
        self.assertGreater(levels["casual"], levels["idle"])
        self.assertEqual(report["milestones"]["casual"]["advertShare"]["max"] < 0.2, True)

    def test_the_page_shows_the_table_and_every_plot(self):
        page = (self.out / "index.html").read_text()
        self.assertIn("<table>", page)
        for label in ("First purchase", "Level 15", "Level 30", "Levels per day", "Adverts watched",
                      "nothing to do"):
            self.assertIn(label, page)
        for plot in ("level.png", "income.png", "purchases.png", "sources.png"):
            self.assertIn(f'src="{plot}"', page)
            self.assertEqual((self.out / plot).read_bytes()[:8], b"\x89PNG\r\n\x1a\n", plot)

    def test_the_commands_can_go_to_a_batch_scheduler(self):
        listed = subprocess.run([sys.executable, str(SCRIPT), "--profiles", "idle", "--seeds", "3", "--days", "2",
                                 "--out", "x", "--print-commands"], capture_output=True, text=True, check=True)
        lines = listed.stdout.splitlines()
        self.assertEqual(len(lines), 3)
        self.assertIn("--profile idle --days 2 --seed 3", lines[2])

    def test_the_report_can_be_written_again_from_the_runs_alone(self):
        again = subprocess.run([sys.executable, str(SCRIPT), "--profiles", "active,casual,idle", "--seeds", "2",
                                "--days", "1", "--out", str(self.out), "--binary", "/no/such/binary",
                                "--report-only"], capture_output=True, text=True)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("Levels per day", (self.out / "index.html").read_text())


if __name__ == "__main__":
    unittest.main()
