import { Frame } from './frame/Frame';
import { ScreenTabsProvider } from './frame/ScreenTabsContext';

// The root view. The start-up gates will stand in front of the frame here.
export function App() {
  return (
    <ScreenTabsProvider>
      <Frame />
    </ScreenTabsProvider>
  );
}
