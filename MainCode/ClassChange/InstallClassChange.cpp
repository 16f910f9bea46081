/*
 * Points the storage keeper's two service hooks at the skills and class-change screens.
 */
#include "ClassChange/InstallClassChange.h"

#include "ClassChange/ClassChangeScreen.h"
#include "ClassChange/LearnedSkillsScreen.h"
#include "Storage/BarnServices.h"

void InstallClassChange() {
  BarnServices.openSkills = &OpenSkills;
  BarnServices.openClassChange = &OpenClassChange;
}
