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

def scenario(size=(1366, 768)):
    def register(function):
        registry.append(Scenario(function.__name__, function.__module__, function, size))
        return function
    return register
