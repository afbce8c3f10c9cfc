#pragma once
// Showcase scenes for screenshots: "model-sheet" lines up every sledge (with its animal and the
// rider on the first) and every animal on snow; "model-sheet-track" shows the track objects,
// pickups, markers, movers and scenery. Deterministic, for looking at models, not for play.
namespace content::models {

void RegisterModelSheets();

}  // namespace content::models
