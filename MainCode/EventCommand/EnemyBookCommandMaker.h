// The monster book command lives with the screen it opens, and the screens
// link the event commands: the event scripts get the command from the maker
// that the screens install at start-up.
#pragma once

class TEventCommand;

using EnemyBookCommandMaker = TEventCommand* (*)();

void SetEnemyBookCommandMaker(EnemyBookCommandMaker maker);
// A new monster book command, owned by the caller; CNullPointerException
// naming the hook when no maker was installed.
TEventCommand* MakeEnemyBookCommand();
