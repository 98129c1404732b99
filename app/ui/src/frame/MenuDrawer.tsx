import * as Dialog from '@radix-ui/react-dialog';
import { Sidebar } from './Sidebar';
import { useScreenTabs } from './ScreenTabsContext';

export function MenuDrawer() {
  const { drawerOpen, store } = useScreenTabs();
  return (
    <Dialog.Root open={drawerOpen} onOpenChange={store.setDrawerOpen}>
      <Dialog.Portal>
        <Dialog.Content className="drawer" aria-describedby={undefined}>
          <Dialog.Title className="visually-hidden">Menu</Dialog.Title>
          <button
            type="button"
            className="drawer-backdrop"
            aria-label="Close menu"
            onClick={() => store.setDrawerOpen(false)}
          />
          <div className="drawer-panel">
            <Sidebar variant="drawer" />
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
