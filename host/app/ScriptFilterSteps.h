#pragma once
// The step that answers the prompts of the saved filters in scripted sessions.
class TScriptRunner;

// answer filters "NAME"                   the next prompt takes NAME and is confirmed: saving,
//                                         the name typed; loading, the saved filters of that name
// answer filters "NAME" period "PERIOD"   saving, with the period kept as "datas fixas" or one of
//                                         the relative periods ("mês anterior", ...)
// answer filters cancel                   the next prompt is cancelled
void AddFilterSteps(TScriptRunner& runner);
