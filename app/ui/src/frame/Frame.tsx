import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useSyncExternalStore } from 'react';
import { commandClient } from '../api/commandClient';
import { engineEventBridge } from '../data/engineEvents';
import { useMediaQuery } from '../data/hooks';
import { followAccent, followTheme } from '../data/theme';
import { Toasts } from '../widgets/Toasts';
import { chartsFullscreen } from './chartsFullscreen';
import { CommandPalette } from './CommandPalette';
import { MenuDrawer } from './MenuDrawer';
import { removeWindows } from './openWindows';
import { ScreenHost } from './ScreenHost';
import { useScreenTabs } from './ScreenTabsContext';
import { Sidebar } from './Sidebar';
import { TopBar } from './TopBar';
import { currentWindow, isMainWindow } from './windowIdentity';

let setUpDone = false;

// Once per page load: tell the back end the first frame is drawn (it then shows the window), and
// in the main window drop the tab records of windows that no longer exist.
function setUpOnce(): void {
  if (setUpDone) return;
  setUpDone = true;
  requestAnimationFrame(() => {
    commandClient.uiReady().catch(() => {});
  });
  if (isMainWindow(currentWindow())) {
    commandClient.windowLabels().then(
      (labels) => removeWindows((label) => !labels.includes(label)),
      () => {},
    );
  }
}

export function Frame() {
  const client = useQueryClient();
  const { screen } = useScreenTabs();
  const narrow = useMediaQuery('(max-width: 767px)');
  const rail = useMediaQuery('(max-width: 1099px)');
  const fullscreen = useSyncExternalStore(chartsFullscreen.subscribe, chartsFullscreen.get);

  useEffect(() => {
    const stops = [followTheme(client), followAccent(client), engineEventBridge(client)];
    setUpOnce();
    return () => stops.forEach((stop) => stop());
  }, [client]);

  if (fullscreen && screen === 'charts') {
    return (
      <div className="frame fullscreen">
        <ScreenHost />
        <Toasts />
      </div>
    );
  }
  return (
    <div className="frame">
      {!narrow && <Sidebar variant={rail ? 'rail' : 'full'} />}
      <div className="frame-column">
        <TopBar narrow={narrow} />
        <ScreenHost />
      </div>
      <CommandPalette />
      <MenuDrawer />
      <Toasts />
    </div>
  );
}
