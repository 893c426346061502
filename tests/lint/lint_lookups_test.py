#!/usr/bin/env python3
"""Tests of scripts/lint_lookups.py on small source trees written for each case."""

import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "lint_lookups.py"

# The base every tree shares: the runtime's component and a game component base derived from it.
BASE_TREE = {
    "platform/component.h": "namespace platform { class Component : public Trackable {}; }\n",
    "platform/runtime.cpp": "Runtime& Runtime::Current() { return *current; }\n",
    "framework/easy_behaviour.h": "namespace QFrame { class EasyBehaviour : public platform::Component {}; }\n",
    "framework/loop_sv.h": "template <typename T> class LoopSV : public EasyBehaviour {};\n",
}

PANEL_HEADER = "class Panel : public QFrame::EasyBehaviour {\n public:\n  void Show();\n};\n"


def panel_source(body):
    """A component's source file whose Show() holds `body` (one statement a line)."""
    return '#include "ui/panel.h"\n\nvoid Panel::Show() {\n' + textwrap.indent(textwrap.dedent(body), "  ") + "}\n"


def run_lint(tree):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for relative, text in {**BASE_TREE, **tree}.items():
            (root / relative).parent.mkdir(parents=True, exist_ok=True)
            (root / relative).write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True, cwd=folder)
        return done.returncode, done.stdout.splitlines()


# name, tree beside the base, the findings expected as (file, line, form)
CASES = [
    (
        "every ambient form in a component is reported at its line",
        {
            "ui/panel.h": PANEL_HEADER,
            "ui/panel.cpp": panel_source(
                """\
                QFrame::MainGameManager::Get<MapManager>().Reflash();
                auto* audio = MainGameManager::TryGet<AudioManager>();
                QFrame::MainGameManager::GameManagers();
                MainUI::Find()->Log("x");
                Player* hero = VKGameManager::player.Get();
                platform::Runtime::Current().Log();
                platform::Scene::Current();
                platform::Services::Store().SetFloat("k", 1.0f);
                QFrame::SceneSingleton<Panel>::Instance();
                stairwise::GameScene::InputIsHeld();
                """
            ),
        },
        [
            ("ui/panel.cpp", 4, "MainGameManager::Get<T>()"),
            ("ui/panel.cpp", 5, "MainGameManager::TryGet<T>()"),
            ("ui/panel.cpp", 6, "MainGameManager::GameManagers()"),
            ("ui/panel.cpp", 7, "MainUI::Find()"),
            ("ui/panel.cpp", 8, "VKGameManager::player"),
            ("ui/panel.cpp", 9, "Runtime::Current()"),
            ("ui/panel.cpp", 10, "Scene::Current()"),
            ("ui/panel.cpp", 11, "platform::Services"),
            ("ui/panel.cpp", 12, "SceneSingleton<T>::Instance()"),
            ("ui/panel.cpp", 13, "GameScene::InputIsHeld()"),
        ],
    ),
    (
        "the runtime forms are not ambient",
        {
            "ui/panel.h": PANEL_HEADER,
            "ui/panel.cpp": panel_source(
                """\
                GetManager<MapManager>().Reflash();
                QFrame::MainGameManager::GetIn<MapManager>(GetScene().Runtime());
                MainUI::FindIn(GetScene().Runtime());
                HeroReference::Of(GetScene().Runtime());
                """
            ),
        },
        [],
    ),
    (
        "a class derived through a template base and another header is a component",
        {
            "ui/rows.h": "class Rows : public QFrame::LoopSV<Row> {\n  void Refresh() { MainUI::Find(); }\n};\n",
            "ui/more_rows.h": "class MoreRows final : public Rows, public Other {};\n",
            "ui/more_rows.cpp": "void MoreRows::Fill() {\n  VKGameManager::player.Get();\n}\n",
        },
        [("ui/rows.h", 2, "MainUI::Find()"), ("ui/more_rows.cpp", 2, "VKGameManager::player")],
    ),
    (
        "a free helper in a component's file is the component's code",
        {
            "ui/panel.h": PANEL_HEADER,
            "ui/panel.cpp": "namespace {\nvoid Tell() { MainUI::Find()->Log(\"x\"); }\n}  // namespace\n"
            + panel_source("Tell();\n"),
        },
        [("ui/panel.cpp", 2, "MainUI::Find()")],
    ),
    (
        "code that is not a component's is left to pass what it needs",
        {
            "app/driver.h": "class Driver {\n public:\n  void Run();\n};\n",
            "app/driver.cpp": "void Driver::Run() {\n  MainUI::Find();\n  MainGameManager::Get<MapManager>();\n}\n",
        },
        [],
    ),
    (
        "comments and string literals are not code",
        {
            "ui/panel.h": "// Reached through MainUI::Find() once.\n" + PANEL_HEADER,
            "ui/panel.cpp": panel_source(
                """\
                /* VKGameManager::player */ Log("MainGameManager::Get<T>() is ambient");
                Log(R"(Runtime::Current())");
                """
            ),
        },
        [],
    ),
    (
        "the marker allows one line, on it or on a comment line just above",
        {
            "ui/panel.h": PANEL_HEADER,
            "ui/panel.cpp": panel_source(
                """\
                MainUI::Find();  // ambient-lookup-ok: the main screen of a menu-only scene
                // ambient-lookup-ok: the hero of the window's runtime
                VKGameManager::player.Get();
                Runtime::Current();
                MainUI::Find();  // ambient-lookup-ok:
                """
            ),
        },
        [("ui/panel.cpp", 7, "Runtime::Current()"), ("ui/panel.cpp", 8, "MainUI::Find()")],
    ),
    (
        "the runtime and the documented wrappers are not checked",
        {
            "platform/scene.h": "class Scene : public Component {\n  void F() { Runtime::Current(); }\n};\n",
            "framework/main_game_manager.h": "class MainGameManager : public EasyBehaviour {\n"
            "  static T* TryGet() { return TryGetIn<T>(platform::Runtime::Current()); }\n};\n",
            "map/vk_game_manager.h": "class VKGameManager : public MainGameManager {\n"
            "  static HeroReference player;  // VKGameManager::player\n};\n",
        },
        [],
    ),
]


class LintLookupsTest(unittest.TestCase):
    def test_cases(self):
        for name, tree, expected in CASES:
            with self.subTest(name):
                code, lines = run_lint(tree)
                wanted = [
                    f"{file}:{line}: ambient lookup {form} (use GetManager<T>() / pass it in)"
                    for file, line, form in expected
                ]
                self.assertEqual(sorted(lines), sorted(wanted))
                self.assertEqual(code, 1 if expected else 0)

    def test_a_folder_that_is_not_there_is_a_usage_error(self):
        done = subprocess.run([sys.executable, str(SCRIPT), "/nonexistent/src"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("no such folder", done.stderr)


if __name__ == "__main__":
    unittest.main()
