#pragma once
// The steps for the busy window of a long statement in scripted sessions. A busy window with no
// answer waiting fails nothing: the statement runs to its end.
class TScriptRunner;

// answer busy cancel   the next busy window is cancelled (Cancelar) as soon as it shows
// expect busy          the step before this one showed the busy window
void AddBusySteps(TScriptRunner& runner);
