// The generator's validator: the solver playing a stage with the real physics under several seeds.
#pragma once

#include "LevelGenerator.h"

namespace Tallowick::LevelGen {

// Empty when the generator was built without the solver.
Validator MakeSolverValidator(int seeds, int maxStates);

}  // namespace Tallowick::LevelGen
