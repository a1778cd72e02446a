#pragma once

// The daily goals' component types and their task.
void RegisterDailyGoalsTypes();
