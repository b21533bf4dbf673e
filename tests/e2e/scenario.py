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


class Skipped(Exception):
    """A scenario that cannot run here; the reason is printed, and the group
    does not fail for it."""

def scenario(size=(1366, 768)):
    def register(function):
        registry.append(Scenario(function.__name__, function.__module__, function, size))
        return function
    return register
