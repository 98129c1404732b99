import { navEntry, type ScreenId } from '../frame/navigation';
import { PageHeader } from '../widgets/Layout';

export function placeholderScreen(id: ScreenId) {
  const { label, icon } = navEntry(id);
  return function Placeholder() {
    return <PageHeader title={label} icon={icon} description="This screen is not available in this version yet." />;
  };
}
