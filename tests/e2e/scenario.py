"""The scenario registry."""
from dataclasses import dataclass
from typing import Callable


@dataclass
class Scenario:
    name: str
    module: str
    function: Callable
    size: tuple


registry = []

# Scenarios of behaviour that work on other branches mends; the runner skips
# them with this reason until those are merged (VESTARA_E2E_ALL=1 runs them).
AWAITING_MERGE = {
    "editor_focus_in_first_field": "an editor opens with the focus in its first field",
    "editor_ctrl_s_confirms": "Ctrl+S confirms an editor's changes",
    "editor_esc_closes_and_asks_with_changes": "Esc closes an editor, asking first about unconfirmed changes",
    "list_last_column_stretches": "a list's last column stretches",
    "chooser_lists_clients_sorted": "the chooser sorts its clients by surname",
    "delete_question_names_the_record": "the delete question names the record",
}


def scenario(size=(1366, 768)):
    def register(function):
        registry.append(Scenario(function.__name__, function.__module__, function, size))
        return function
    return register
