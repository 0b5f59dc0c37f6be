#pragma once
// Script steps that answer the search list and the pick list, and check what they offered.
class TScriptRunner;

void AddListSteps(TScriptRunner& runner);
