#pragma once
// "ui-demo": a winter menu card laid out from content/ui/ui_demo.json: rich text with coloured
// numbers and inline icons, a music slider with its value label and a play button that counts
// the gifts up.
namespace content::demos {

void RegisterUiDemo();

}  // namespace content::demos
