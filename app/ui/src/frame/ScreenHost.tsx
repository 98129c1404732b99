import { screenComponents } from '../screens';
import { ScreenErrorGuard } from '../widgets/ScreenErrorGuard';
import type { ScreenId } from './navigation';
import { useScreenTabs } from './ScreenTabsContext';

const kWideScreens: ReadonlySet<ScreenId> = new Set(['options', 'scalp']);

function columnClass(id: ScreenId): string {
  if (id === 'charts') return 'screen-fill';
  return kWideScreens.has(id) ? 'screen-column wide' : 'screen-column';
}

// Every open tab stays mounted so a screen keeps its state while another tab is shown.
export function ScreenHost() {
  const { tabs, screen } = useScreenTabs();
  const mounted = tabs.includes(screen) ? tabs : [...tabs, screen];
  return (
    <main className="screen-host">
      {mounted.map((id) => {
        const Screen = screenComponents[id];
        const shown = id === screen;
        return (
          <div
            key={id}
            className={`screen-slot ${id === 'charts' ? 'fill' : 'scroll'}`}
            hidden={!shown}
            aria-hidden={shown ? undefined : true}
            data-screen={id}
          >
            <div className={columnClass(id)}>
              <ScreenErrorGuard place={`screen ${id}`}>
                <Screen />
              </ScreenErrorGuard>
            </div>
          </div>
        );
      })}
    </main>
  );
}
