// The charts screen's full-screen flag: the frame hides everything but the screen host while it is
// on and the charts screen is shown, and switches it off when another screen is shown.
import { commandClient } from '../api/commandClient';
import { createSignal } from '../data/signal';
import type { ScreenId } from './navigation';

const on = createSignal(false);

export const chartsFullscreen = {
  get: on.get,
  subscribe: on.subscribe,
  set(next: boolean): void {
    if (next === on.get()) return;
    on.set(next);
    commandClient.setFullscreen(next).catch(() => {});
  },
  // Showing any other screen leaves full screen.
  followScreen(screen: ScreenId): void {
    if (screen !== 'charts') chartsFullscreen.set(false);
  },
};
