#pragma once

// The kind of record that a list shows. The values are stored nowhere, but
// hosts and the list's tables index by them, so they stay fixed.
enum class ListViewType { Klijent = 0, Predmet, Rok, Rociste, Podnesak, Sablon };
